// Stores and loads a million small objects through KeArchive to a file,
// beside a plain write and read of the same bytes (opened the same way,
// moved in blocks of the archive's buffer) and beside making the same
// objects with no archive, the floor under loading that the format asks
// for. The machine may be shared: each round runs every operation once, in
// turn, and the medians of the rounds' ratios are reported with their
// ranges, for wall and thread CPU time.
#include "uibase/KeArchive.h"

#include "platform/CDocument.h"

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kObjects = 1000000;
constexpr int kRounds = 11;
constexpr int kBuffer = CDocument::kArchiveBufferSize;

class BenchItem : public CObject {
    KE_DECLARE_CLASS(BenchItem)
public:
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    void Load(KeArchive& ar)
    {
        ar.ReadLong(m_x);
        ar.ReadLong(m_y);
        ar.ReadByte(m_flags);
    }
    void Store(KeArchive& ar) const
    {
        ar.WriteLong(m_x);
        ar.WriteLong(m_y);
        ar.WriteByte(m_flags);
    }
    LONG m_x = 0, m_y = 0;
    BYTE m_flags = 0;
};
KE_IMPLEMENT_CLASS(BenchItem, "BenchItem")

std::string BenchPath()
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/archive-bench-" + std::to_string(::getpid()) + ".bin";
}

std::vector<std::unique_ptr<BenchItem>> MakeItems()
{
    std::vector<std::unique_ptr<BenchItem>> items;
    items.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        items.push_back(std::make_unique<BenchItem>());
        items.back()->m_x = i;
        items.back()->m_y = -i;
        items.back()->m_flags = BYTE(i);
    }
    return items;
}

ULONGLONG StoreAll(const std::string& path, const std::vector<std::unique_ptr<BenchItem>>& items)
{
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store, kBuffer);
    KeArchive ka(&ar);
    for (const auto& item : items)
        if (ka.WriteObject(item.get(), &BenchItem::classBenchItem))
            item->Store(ka);
    ar.Close();
    return file.GetLength();
}

void LoadAll(const std::string& path, std::vector<std::unique_ptr<CObject>>& loaded)
{
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load, kBuffer);
    KeArchive ka(&ar);
    loaded.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        CObject* o = nullptr;
        if (ka.ReadObject(o))
            static_cast<BenchItem*>(o)->Load(ka);
        loaded.emplace_back(o);
    }
    benchmark::DoNotOptimize(loaded.data());
}

void MakeOnly(std::vector<std::unique_ptr<CObject>>& made)
{
    made.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i)
        made.emplace_back(BenchItem::classBenchItem.CreateObject());
    benchmark::DoNotOptimize(made.data());
}

void PlainWrite(const std::string& path, size_t bytes)
{
    static const std::vector<char> block(kBuffer, 'x');
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    for (size_t done = 0; done < bytes; done += block.size())
        file.Write(block.data(), UINT(std::min(block.size(), bytes - done)));
    file.Close();
}

void PlainRead(const std::string& path)
{
    static std::vector<char> block(kBuffer);
    CFile file(path.c_str(), CFile::modeRead);
    while (file.Read(block.data(), UINT(block.size())) > 0)
        benchmark::DoNotOptimize(block.data());
    file.Close();
}

void Print(const char* name, const char* baseline, const std::vector<WallCpu>& op, const std::vector<WallCpu>& base)
{
    std::printf("%-14s against %s\n", name, baseline);
    for (double WallCpu::*field : {&WallCpu::wall, &WallCpu::cpu}) {
        std::vector<double> a, b, ratios;
        for (size_t i = 0; i < op.size(); ++i) {
            a.push_back(op[i].*field);
            b.push_back(base[i].*field);
            ratios.push_back(op[i].*field / base[i].*field);
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("  %-4s %8.2f / %8.2f ms  %6.2fx [%6.2f-%6.2f]\n", field == &WallCpu::wall ? "wall" : "cpu",
                    MedianOf(a) * 1e3, MedianOf(b) * 1e3, MedianOf(ratios), ratios.front(), ratios.back());
    }
}

} // namespace

int main()
{
    const auto items = MakeItems();
    const std::string path = BenchPath();
    const size_t bytes = size_t(StoreAll(path, items));
    std::vector<WallCpu> store, write, load, read, make;
    for (int round = 0; round < kRounds; ++round) {
        write.push_back(TimeWallCpu([&] { PlainWrite(path, bytes); }));
        store.push_back(TimeWallCpu([&] { StoreAll(path, items); }));
        read.push_back(TimeWallCpu([&] { PlainRead(path); }));
        std::vector<std::unique_ptr<CObject>> objects;
        load.push_back(TimeWallCpu([&] { LoadAll(path, objects); }));
        if (objects.size() != size_t(kObjects) || !objects.back())
            std::abort();
        objects.clear();   // freeing the objects is not part of loading
        make.push_back(TimeWallCpu([&] { MakeOnly(objects); }));
    }
    std::remove(path.c_str());
    std::printf("%d objects, %zu bytes, %d rounds: median times (operation / baseline) and the median [range]\n"
                "of the rounds' ratios\n",
                kObjects, bytes, kRounds);
    Print("store", "plain write", store, write);
    Print("load", "plain read", load, read);
    Print("load", "making the objects only", load, make);
    return 0;
}
