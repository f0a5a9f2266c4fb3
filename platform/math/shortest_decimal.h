#pragma once

namespace platform {

// The double of the shortest decimal text that reads back as v, so that 0.1f is written "0.1"
// rather than "0.10000000149011612". Infinities and NaN come back as they are.
double ShortestDecimal(float v);

}  // namespace platform
