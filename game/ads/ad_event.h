#pragma once
// AdEvent: a multicast event of parameterless callbacks. Adding and removing swap the whole
// subscriber list with a compare-and-swap, so a subscription made from another thread is
// never lost; raising calls a snapshot of the list, so a callback may add or remove others.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class AdEvent {
 public:
  using Callback = std::function<void()>;
  using Subscription = uint64_t;  // what Add returns and Remove takes; never 0

  Subscription Add(Callback callback) {
    const Subscription id = next_.fetch_add(1) + 1;
    auto current = list_.load();
    for (;;) {
      auto grown = std::make_shared<List>(current ? *current : List{});
      grown->push_back({id, callback});
      if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(grown)))) return id;
    }
  }
  // False when `id` was not subscribed (or was removed already).
  bool Remove(Subscription id) {
    auto current = list_.load();
    for (;;) {
      if (!current) return false;
      auto shrunk = std::make_shared<List>(*current);
      const auto before = shrunk->size();
      std::erase_if(*shrunk, [id](const Entry& e) { return e.id == id; });
      if (shrunk->size() == before) return false;
      if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(shrunk)))) return true;
    }
  }
  bool HasSubscribers() const {
    auto current = list_.load();
    return current && !current->empty();
  }
  size_t subscriberCount() const {
    auto current = list_.load();
    return current ? current->size() : 0;
  }
  // Calls every subscriber of the moment, in the order they were added.
  void Raise() const {
    auto snapshot = list_.load();
    if (!snapshot) return;
    for (const Entry& e : *snapshot)
      if (e.callback) e.callback();
  }

 private:
  struct Entry {
    Subscription id;
    Callback callback;
  };
  using List = std::vector<Entry>;
  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<Subscription> next_{0};
};

}  // namespace game
