#include "platform/LayerLog.h"

#include <cstdio>
#include <set>
#include <utility>

namespace {

std::vector<LayerLogEntry>& Log()
{
    static std::vector<LayerLogEntry> log;
    return log;
}

} // namespace

void LayerLogUnserved(const char* call, const std::string& what)
{
    for (LayerLogEntry& e : Log())
        if (e.call == call && e.what == what) {
            ++e.count;
            return;
        }
    Log().push_back(LayerLogEntry{call, what, 1});
#ifndef NDEBUG
    // Once a kind for the whole run, whatever tests clear meanwhile.
    static std::set<std::pair<std::string, std::string>> printed;
    if (printed.emplace(call, what).second)
        std::fprintf(stderr, "layer: %s cannot serve %s\n", call, what.c_str());
#endif
}

const std::vector<LayerLogEntry>& LayerLogEntries()
{
    return Log();
}

void LayerLogClear()
{
    Log().clear();
}
