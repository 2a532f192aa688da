#pragma once
// The two timings the language and age popups share, from the data hub's configuration
// (15 s and 5 s without a hub).
namespace FirstRunTimes {

// Seconds before an unanswered popup closes by itself.
float AutoClose();
// Seconds from the first choice to the button that confirms it.
float DelayDone();

} // namespace FirstRunTimes
