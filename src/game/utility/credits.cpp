#include "utility/credits.h"

#include "main.h"

namespace game {

void addCredits(Game& game, long long coins) {
    Json record = game.fileParsing.getUserData();
    record["credits"] = record.value("credits", 0LL) + coins;
    game.fileParsing.saveShopData(record);
}

}  // namespace game
