// The save reader and writer on any file: reading never crashes and gives an
// object with the game's keys of their types; what it gives can be written
// back and read again as the same record.
#include "platform/files.h"
#include "utility/fileParsing.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto docs = fuzzing::scratch() / "documents";
    std::filesystem::remove_all(docs);
    fuzzing::writeWhole(docs / game::FileParsing::kSaveFile, std::string(reinterpret_cast<const char*>(data), size));

    platform::Files files("", docs);
    game::FileParsing store(files);
    game::Json record = store.getUserData();
    if (!record.is_object()) std::abort();
    if (record.contains("credits") && !record["credits"].is_number()) std::abort();

    // Earning coins as the screens do: read, change, write.
    if (record.contains("credits") && record["credits"].is_number_integer()) {
        long long credits = record["credits"].get<long long>();
        if (credits < 1000000000000LL && credits > -1000000000000LL) record["credits"] = credits + 200;
    }
    if (!store.saveShopData(record)) std::abort();
    game::Json again = store.getUserData();
    if (again != record) std::abort();
    return 0;
}
