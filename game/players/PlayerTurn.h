// PlayerTurn: one frame of a player's decisions, as both the headless run and the game
// on screen (`tilewarden --player NAME`) give it: the offered spots between waves, and
// the answer to the second-life offer.
#pragma once

namespace tw {

class Player;

void PlayerTurn(Player& player);

}  // namespace tw
