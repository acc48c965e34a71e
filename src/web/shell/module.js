// Runs inside playshop.js before the game starts: the documents folder comes
// from IndexedDB first, and every change is written back in one transaction.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/documents');
  FS.mount(IDBFS, {}, '/documents');
  addRunDependency('documents');
  FS.syncfs(true, function (error) {
    if (error) console.error('playshop: the saved progress could not be read from this browser: ' + error);
    removeRunDependency('documents');
  });
});

(function () {
  var writing = false;
  var again = false;
  Module.playshopPersist = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('playshop: the saved progress could not be stored in this browser: ' + error);
      writing = false;
      if (again) {
        again = false;
        Module.playshopPersist();
      } else if (Module.onPersisted) {
        Module.onPersisted();
      }
    });
  };
  Module.playshopPersisting = function () { return writing || again; };
})();
