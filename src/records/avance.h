#pragma once
// How a store tells the progress of long work.
#include <functional>

namespace records
{

// How far a long step has gone, in per cent; an empty one is not told.
using Avance = std::function<void(int por_ciento)>;

} // namespace records
