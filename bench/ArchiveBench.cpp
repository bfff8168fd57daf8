// Stores and loads a million small objects through KeArchive to a file,
// beside a plain write and read of the same number of bytes.
#include "uibase/KeArchive.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kObjects = 1000000;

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
    CArchive ar(&file, CArchive::store);
    KeArchive ka(&ar);
    for (const auto& item : items)
        if (ka.WriteObject(item.get(), &BenchItem::classBenchItem))
            item->Store(ka);
    ar.Close();
    return file.GetLength();
}

void BM_ArchiveStore(benchmark::State& state)
{
    const auto items = MakeItems();
    const std::string path = BenchPath();
    ULONGLONG bytes = 0;
    for (auto _ : state)
        bytes = StoreAll(path, items);
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    std::remove(path.c_str());
}

void BM_ArchiveLoad(benchmark::State& state)
{
    const std::string path = BenchPath();
    const ULONGLONG bytes = StoreAll(path, MakeItems());
    for (auto _ : state) {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        KeArchive ka(&ar);
        std::vector<std::unique_ptr<CObject>> loaded;
        loaded.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            CObject* o = nullptr;
            if (ka.ReadObject(o))
                static_cast<BenchItem*>(o)->Load(ka);
            loaded.emplace_back(o);
        }
        benchmark::DoNotOptimize(loaded.data());
        state.PauseTiming();   // freeing the objects is not part of loading
        loaded.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    std::remove(path.c_str());
}

// The floor under loading: making the same objects without reading anything.
void BM_MakeObjectsOnly(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<CObject>> made;
        made.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i)
            made.emplace_back(BenchItem::classBenchItem.CreateObject());
        benchmark::DoNotOptimize(made.data());
        state.PauseTiming();
        made.clear();
        state.ResumeTiming();
    }
}

// The same bytes in 4 KiB writes and reads, as the archive's buffer moves them.
void BM_PlainWrite(benchmark::State& state)
{
    const std::string path = BenchPath();
    const size_t bytes = StoreAll(path, MakeItems());
    std::vector<char> block(4096, 'x');
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        for (size_t done = 0; done < bytes; done += block.size())
            benchmark::DoNotOptimize(::write(fd, block.data(), std::min(block.size(), bytes - done)));
        ::close(fd);
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    std::remove(path.c_str());
}

void BM_PlainRead(benchmark::State& state)
{
    const std::string path = BenchPath();
    const size_t bytes = StoreAll(path, MakeItems());
    std::vector<char> block(4096);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        while (::read(fd, block.data(), block.size()) > 0)
            benchmark::DoNotOptimize(block.data());
        ::close(fd);
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    std::remove(path.c_str());
}

BENCHMARK(BM_ArchiveStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeObjectsOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
