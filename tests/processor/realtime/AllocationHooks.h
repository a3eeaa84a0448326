#pragma once

namespace AllocationHooks
{
// While alive, every allocation and release made on this thread is counted.
class CountingScope
{
  public:
    CountingScope();
    ~CountingScope();
    CountingScope(const CountingScope&) = delete;
    CountingScope& operator=(const CountingScope&) = delete;

    long allocations() const;
    long releases() const;
};
} // namespace AllocationHooks
