#pragma once
// Runs a piece of a test in a forked child: a second game process, a process
// killed half-way, a process with fewer rights. The child never returns into
// the test framework; it reports through its exit status (and stderr).
#include <functional>

// Exit status of the child, or 128 + signal number when a signal ended it.
int runInChild(const std::function<int()>& body);
