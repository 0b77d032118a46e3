// A catalogue of unlockable items (stages, skins or weapons): the items in catalogue order, which
// of them are unlocked, the current one, and the change event its listeners dress or refresh by.
// The catalogue made with the game and the working catalogue share the same item records. The
// pricing parameters only feed the maintenance operation UpdateCost.
#pragma once

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "game/core/CallbackList.h"
#include "game/core/WorldState.h"
#include "game/data/DataRandom.h"
#include "game/data/SaveData.h"
#include "game/data/StageData.h"

namespace lurk {

template <typename T>
class BaseAsset {
  static_assert(std::is_base_of_v<SaveData, T>, "catalogue items are SaveData records");

 public:
  using Item = std::shared_ptr<T>;
  using ItemList = std::vector<Item>;
  // DataChangedDelegate(current, unlockedList); one event per item kind.
  using DataChangedEvent = CallbackList<void(const Item& current, const ItemList& list)>;

  BaseAsset() = default;
  virtual ~BaseAsset() = default;
  BaseAsset(const BaseAsset&) = delete;
  BaseAsset& operator=(const BaseAsset&) = delete;

  int unlockCoinBase = 100;
  float unlockCoinScale = 1;
  int unlockCoinMax = 300;
  int unlockAdsBase = 3;
  float unlockAdsScale = 1;
  int unlockAdsMax = 5;
  int unlockLevelBase = 3;
  float unlockLevelScale = 3;
  int unlockStarBase = 1;
  float unlockStarScale = 0.5f;
  bool useRandom = false;
  ItemList list;

  // The change event is kept by the current world (see WorldState.h).
  struct State {
    DataChangedEvent OnChanged{};
  };
  static constexpr WorldField<State, &State::OnChanged> OnChanged{};

  // ---- Current item ----
  // The cached current item; without one, the first selected and unlocked item, else the first
  // item, which then becomes selected and unlocked. Empty for an empty catalogue.
  const Item& Current() {
    if (!current_ || current_->name.empty()) {
      current_.reset();
      for (const Item& item : list) {
        if (item && item->isSelected && item->isUnlocked) {
          current_ = item;
          break;
        }
      }
    }
    if (current_ && !current_->name.empty()) return current_;
    current_.reset();
    for (const Item& item : list) {
      if (item) {
        current_ = item;
        current_->isUnlocked = true;
        current_->isSelected = true;
        break;
      }
    }
    return current_;
  }
  // Makes `value` current and selected (it is not unlocked by this) and raises OnChanged.
  void Current(const Item& value) {
    if (value == current_) return;
    if (current_) current_->isSelected = false;
    current_ = value;
    if (current_) current_->isSelected = true;
    OnChanged.Invoke(value, unlockedList());
  }

  // Raises OnChanged for `data` without changing the current item.
  void SetChanged(const Item& data) { OnChanged.Invoke(data, unlockedList()); }

  // ---- Lists ----
  // Unlocked items with a price of 0 or more, in catalogue order.
  ItemList unlockedList() const {
    ItemList out;
    for (const Item& item : list) {
      if (item && item->isUnlocked && item->unlockPrice >= 0) out.push_back(item);
    }
    return out;
  }
  // Plain saved state of the unlocked or partly paid items: id, flags, count and payment only.
  std::vector<std::shared_ptr<SaveData>> itemSaveList() const {
    std::vector<std::shared_ptr<SaveData>> out;
    for (const Item& item : list) {
      if (!item || !(item->isUnlocked || item->unlockPay > 0)) continue;
      auto saved = std::make_shared<SaveData>();
      saved->id = item->id;
      saved->isUnlocked = item->isUnlocked;
      saved->isSelected = item->isSelected;
      saved->count = item->count;
      saved->unlockPay = item->unlockPay;
      out.push_back(std::move(saved));
    }
    return out;
  }
  // Locked items priced at or below `price`.
  ItemList GetNotUnlockedList(float price) const {
    ItemList out;
    for (const Item& item : list) {
      if (item && !item->isUnlocked && static_cast<float>(item->unlockPrice) <= price) out.push_back(item);
    }
    return out;
  }

  // ---- Merging saved progress ----
  // Saved skin or weapon state: count and payment copied, saved flags OR-ed into the item's.
  void ConvertToData(const std::vector<std::shared_ptr<SaveData>>& saveData) {
    for (const auto& saved : saveData) {
      if (!saved) continue;
      Item item = FindById(saved->id);
      if (!item) continue;
      item->count = saved->count;
      item->unlockPay = saved->unlockPay;
      if (saved->isUnlocked) item->isUnlocked = true;
      if (saved->isSelected) item->isSelected = true;
    }
  }
  // Saved stage records: play record and payment copied, flags OR-ed; then items renumbered.
  void ConvertToData(const std::vector<std::shared_ptr<StageData>>& saveData) {
    for (const auto& saved : saveData) {
      if (!saved) {
        Log::Error("ConvertToData: a saved stage record is empty");
        continue;
      }
      Item item = FindById(saved->id);
      if (!item) continue;
      if constexpr (std::is_base_of_v<StageData, T>) {
        item->index = saved->index;
        item->star = saved->star;
        item->process = saved->process;
        item->score = saved->score;
        item->combo = saved->combo;
        item->count = saved->count;
        item->totalComplete = saved->totalComplete;
        item->totalPass = saved->totalPass;
        item->totalFail = saved->totalFail;
        item->totalPlay = saved->totalPlay;
        item->totalRestart = saved->totalRestart;
        item->totalTimePlay = saved->totalTimePlay;
        item->unlockPay = saved->unlockPay;
        if (saved->isUnlocked) item->isUnlocked = true;
        if (saved->isSelected) item->isSelected = true;
      }
    }
    UpdateIndex();
  }

  // ---- Choosing items to unlock ----
  // A locked item of `unlockType` priced at or below `value`, never the one answered last while
  // another qualifies; random among them or the first in catalogue order.
  Item GetCanUnlock(UnlockType unlockType, int value, bool random) {
    try {
      ItemList candidates;
      for (const Item& item : list) {
        if (!item || item->isUnlocked || item->unlockPrice > value || item->unlockType != unlockType)
          continue;
        if (lastCheck_ && item->id == lastCheck_->id) continue;
        candidates.push_back(item);
      }
      if (candidates.empty()) return nullptr;
      const Item& found = random ? candidates[static_cast<std::size_t>(
                                       DataRandom::Range(0, static_cast<int>(candidates.size())))]
                                 : candidates.front();
      lastCheck_ = found;
      return found;
    } catch (const std::exception& e) {
      Log::Errorf("GetCanUnlockRandom: {}", e.what());
      return nullptr;
    }
  }
  // The first item after `index` of `unlockType` priced at or below `value`, locked or not.
  Item GetNext(UnlockType unlockType, int index, int value) const {
    for (const Item& item : list) {
      if (item && item->index > index && item->unlockPrice <= value && item->unlockType == unlockType)
        return item;
    }
    return nullptr;
  }

  // ---- Upkeep ----
  // Positions become indexes; ids used by more than one item are reported.
  void UpdateIndex() {
    const auto counts = CountIds();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[i]->index = static_cast<int>(i);
      ReportDuplicate(counts, static_cast<int>(i), list[i]->id);
    }
  }
  // Every item back to its shipped state: nothing counted or paid, only the first unlocked.
  virtual void ResetData() {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[i]->count = 0;
      list[i]->countHit = 0;
      list[i]->unlockPay = 0;
      list[i]->isSelected = false;
      list[i]->isUnlocked = i == 0;
    }
    current_.reset();
  }
  void ClearLog() {}

  // ---- Maintenance, used while preparing the catalogue data ----
  void UpdateIdByName() {
    for (const Item& item : list) {
      if (!item) continue;
      std::string id;
      for (char c : item->name) {
        if (c == '\'') continue;
        id.push_back(c == ' ' ? '_' : c);
      }
      item->id = std::move(id);
    }
    const auto counts = CountIds();
    for (const Item& item : list) {
      if (item) ReportDuplicate(counts, item->index, item->id);
    }
    Log::Info("Update Id By Name");
  }
  void OderByIndex() {
    std::stable_sort(list.begin(), list.end(),
                     [](const Item& a, const Item& b) { return (a ? a->index : 0) < (b ? b->index : 0); });
    const auto counts = CountIds();
    for (const Item& item : list) {
      if (item) ReportDuplicate(counts, item->index, item->id);
    }
  }
  // Reprices the whole catalogue in `unlockType` from the pricing parameters; only the first
  // item stays unlocked.
  void UpdateCost(UnlockType unlockType) {
    Log::Infof("UPDATE COST {}", T::SaveTypeName);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[i]->isUnlocked = i == 0;
      list[i]->unlockPrice = 0;
      list[i]->unlockType = unlockType;
    }
    int k = 0;  // items already priced this way
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      int price = 0;
      if (unlockType == UnlockType::Gold) {
        price = ScaledPrice(unlockCoinBase, unlockCoinScale, unlockCoinMax, k);
      } else if (unlockType == UnlockType::Ads) {
        price = ScaledPrice(unlockAdsBase, unlockAdsScale, unlockAdsMax, k);
      } else {
        price = static_cast<int>(i) * static_cast<int>(RoundHalfEven(unlockStarBase + unlockStarScale));
      }
      ++k;
      list[i]->unlockPrice = price;
      Log::Infof("{} {} {} {}", i, UnlockTypeName(unlockType), price, list[i]->id);
    }
  }
  // Unlocks everything, or locks everything when all were unlocked; the first stays unlocked.
  void UnlockAll() {
    const bool allUnlocked =
        std::all_of(list.begin(), list.end(), [](const Item& i) { return !i || i->isUnlocked; });
    for (const Item& item : list) {
      if (item) item->isUnlocked = !allUnlocked;
    }
    if (!list.empty() && list.front()) list.front()->isUnlocked = true;
  }

 protected:
  Item FindById(const std::string& id) const {
    for (const Item& item : list) {
      if (item && item->id == id) return item;
    }
    return nullptr;
  }
  void ForgetCurrent() { current_.reset(); }

 private:
  std::unordered_map<std::string_view, int> CountIds() const {
    std::unordered_map<std::string_view, int> counts;
    counts.reserve(list.size());
    for (const Item& item : list) {
      if (item) ++counts[item->id];
    }
    return counts;
  }
  static void ReportDuplicate(const std::unordered_map<std::string_view, int>& counts, int index,
                              const std::string& id) {
    auto it = counts.find(id);
    if (it != counts.end() && it->second > 1) Log::Errorf("{} {} is Duplicated", index, id);
  }
  static int ScaledPrice(int base, float scale, int max, int k) {
    const double raw = std::floor(static_cast<double>(scale) * (static_cast<double>(base) * k) + base);
    double price = std::max(raw, static_cast<double>(base));
    price = std::min(price, static_cast<double>(max));
    return static_cast<int>(price);
  }
  static double RoundHalfEven(double v) {
    const double down = std::floor(v);
    const double diff = v - down;
    if (diff > 0.5) return down + 1;
    if (diff < 0.5) return down;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
  }

  Item current_;
  Item lastCheck_;
};

}  // namespace lurk
