// Another instance of the program, still running: a child process that
// holds a named mutex of the layer until the holder goes or Release ends
// it. The child is forked from the test and does nothing else.
#pragma once

#include <sys/types.h>

class MutexHolder {
public:
    explicit MutexHolder(const char* name);
    ~MutexHolder() { Release(); }
    MutexHolder(const MutexHolder&) = delete;
    MutexHolder& operator=(const MutexHolder&) = delete;

    // Whether the child made the mutex and holds it now.
    bool Holds() const { return m_holds; }
    // Ends the child, and its hold with it.
    void Release();

private:
    pid_t m_pid = -1;
    bool m_holds = false;
};
