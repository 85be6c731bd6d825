#pragma once
// Work shared out among the machine's cores.

#include <functional>

namespace kvl {

// The number of parts worth making of work that splits into at most `most` pieces: one per core.
int coresFor(int most);

// Runs work(0) ... work(parts - 1), part 0 on the calling thread and the others on threads of
// their own, and returns when all are done. A part whose thread cannot be started runs on the
// calling thread instead. The parts must not touch each other's data.
void runInParallel(int parts, const std::function<void(int part)>& work);

} // namespace kvl
