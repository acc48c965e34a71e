// Runs one loading job per file on a few threads and hands the results back
// in the order of the files, so that a parallel load reads exactly like a
// sequential one.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace platform {

// threadDone runs at the end of each helper thread (not on the caller's), for
// libraries that keep per-thread data which must be let go.
template <typename Result>
std::vector<Result> loadInParallel(size_t count, const std::function<Result(size_t)>& job,
                                   const std::function<void()>& threadDone = nullptr) {
    std::vector<Result> results(count);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) results[i] = job(i);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads loads on its own thread.
    size_t threads = 1;
#else
    size_t threads = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
#endif
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back([&] {
            worker();
            if (threadDone) threadDone();
        });
    worker();
    for (auto& t : pool) t.join();
    return results;
}

}  // namespace platform
