// The message boxes of a scripted run. For runs whose message boxes a test cannot count beforehand (a whole
// import of a sample file): boxes saying one of the expected texts take
// the layer's neutral answer, and any other request still fails the test.
#pragma once

#include <string>
#include <vector>

// Starts the UI script afresh (its record empty) with that rule.
void ExpectOnlyBoxesSaying(std::vector<std::string> texts);

// The texts of the message boxes the script has recorded, in order.
std::vector<std::string> RecordedBoxTexts();
