#include "utility/credits.h"

#include "main.h"

#include <climits>

namespace game {

namespace {

// A full balance stays full rather than wrapping round.
long long sumWithinRange(long long balance, long long coins) {
    if (coins > 0 && balance > LLONG_MAX - coins) return LLONG_MAX;
    if (coins < 0 && balance < LLONG_MIN - coins) return LLONG_MIN;
    return balance + coins;
}

}  // namespace

void addCredits(Game& game, long long coins) {
    Json record = game.fileParsing.getUserData();
    record["credits"] = sumWithinRange(record.value("credits", 0LL), coins);
    game.fileParsing.saveShopData(record);
}

}  // namespace game
