// The figures that are amounts of memory, handles and threads.
#include <windows.h>

#include <fmt/core.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <array>
#include <iostream>
#include <span>
#include <stdexcept>
#include <thread>

#include "bench/client.h"
#include "bench/measurements.h"
#include "bench/process.h"
#include "bench/recording.h"

namespace tavrin::bench {
namespace {

using namespace std::chrono_literals;

constexpr int kPeakLayers = 20;

PROCESS_MEMORY_COUNTERS memoryCounters() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    throw std::runtime_error("No memory counters");
  }
  return counters;
}

// By trying every value, as GetProcessHandleCount says 0 under Wine. The lowest free one is handed
// out first, so a leak can't pass the limit unnoticed.
std::size_t countHandles() {
  std::size_t count = 0;
  DWORD flags = 0;
  for (LONG value = 4; value <= 4 * 2048; value += 4) {
    if (GetHandleInformation(LongToHandle(value), &flags)) ++count;
  }
  return count;
}

std::size_t countThreads() {
  const FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  std::size_t count = 0;
  THREADENTRY32 thread{.dwSize = sizeof thread};
  for (BOOL found = Thread32First(snapshot.get(), &thread); found;
       found = Thread32Next(snapshot.get(), &thread)) {
    if (thread.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  return count;
}

// Exact, where the working set would drown a leak of a few bytes a card.
std::size_t countHeapBytes() {
  std::array<HANDLE, 64> heaps{};
  const std::size_t count = GetProcessHeaps(heaps.size(), heaps.data());
  std::size_t bytes = 0;
  for (HANDLE heap : std::span(heaps).first(std::min(count, heaps.size()))) {
    HeapLock(heap);
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) bytes += entry.cbData;
    }
    HeapUnlock(heap);
  }
  return bytes;
}

// Also what no heap holds, such as the stack of a thread.
std::size_t countCommittedBytes() {
  std::size_t bytes = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* address = nullptr; VirtualQuery(address, &region, sizeof region) != 0;
       address += region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
  }
  return bytes;
}

struct Resource {
  const char* name;
  std::size_t (*count)();
};

constexpr Resource kResources[] = {
    {"handles", countHandles},
    {"threads", countThreads},
    {"heap bytes", countHeapBytes},
    {"committed bytes", countCommittedBytes},
};

using Footprint = std::array<std::size_t, std::size(kResources)>;

// With the printer open, as Close might free what a long session piles up. The polls get the time
// to fill the caches, and the least of several counts leaves out what one of them holds in passing.
Footprint takeFootprint() {
  recordPolls(kPollsUntilIdle);
  Footprint least;
  least.fill(SIZE_MAX);
  for (int look = 0; look < 5; ++look) {
    for (std::size_t i = 0; i < least.size(); ++i) {
      least[i] = std::min(least[i], kResources[i].count());
    }
    std::this_thread::sleep_for(70ms);
  }
  return least;
}

}  // namespace

// A peak can't be reset, so each sample takes a new process.
Figure measurePeakMemory() {
  choosePauses(Pauses::None);
  const Printer printer;
  std::vector<double> samples(5);
  for (double& sample : samples) {
    Process host(kProgram, fmt::format("{} {}", kReportPeakRole, printer.address()));
    sample = std::stod(host.receive());
  }
  const double added = median(samples);
  const auto images = static_cast<double>(kPeakLayers * Image().size());
  return {added / images, fmt::format("{:.1f} / {:.1f} MB", added / 1e6, images / 1e6)};
}

void reportPeak(const std::string& address) {
  Client client(address);
  client.print(Image(8, 8));  // loads the code, but grows no buffer
  const Image card;
  const std::size_t before = memoryCounters().WorkingSetSize;
  client.print(card, kPeakLayers);
  std::cout << memoryCounters().PeakWorkingSetSize - before << '\n' << std::flush;
}

// The ratio is that of the resource that has grown most.
Figure measureGrowth() {
  choosePauses(Pauses::None);
  const Printer printer;
  Client client(printer.address());
  const Image card;
  const auto footprintAfter = [&](int cycles, int cards) {
    for (int i = 0; i < cards; ++i) {
      if (i < cycles) {
        client.close();
        client.open();
      }
      client.print(card);
    }
    return takeFootprint();
  };
  const Footprint early = footprintAfter(50, 50);
  const Footprint late = footprintAfter(200 - 50, 1000 - 50);

  Figure figure{};
  for (std::size_t i = 0; i < late.size(); ++i) {
    if (early[i] == 0) throw std::runtime_error(fmt::format("Cannot count {}", kResources[i].name));
    figure.ratio =
        std::max(figure.ratio, static_cast<double>(late[i]) / static_cast<double>(early[i]));
    figure.detail +=
        fmt::format("{}{} / {} {}", i > 0 ? ", " : "", late[i], early[i], kResources[i].name);
  }
  return figure;
}

}  // namespace tavrin::bench
