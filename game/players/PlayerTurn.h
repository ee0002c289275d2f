// PlayerTurn: one frame of a player's decisions, as both the headless run and the game
// on screen (`tilewarden --player NAME`) give it: the offered spots between waves, and
// the answer to the second-life offer. A player who takes the second life watches the
// video at once: the run is its own advert host and grants the reward as the host's
// "rewardedtospawn" would (otherwise the game would stay frozen at speed 0).
#pragma once

namespace tw {

class Player;

// True when the player took the second life this frame and the base stands again.
bool PlayerTurn(Player& player);

}  // namespace tw
