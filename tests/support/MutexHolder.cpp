#include "tests/support/MutexHolder.h"

#include "platform/WinBase.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

MutexHolder::MutexHolder(const char* name)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        const char ok = CreateMutex(nullptr, TRUE, name) ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        for (;;)
            ::pause();
    }
    char ok = 0;
    m_holds = m_pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
}

void MutexHolder::Release()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
    m_holds = false;
}
