// The catalogues: the current item, the unlocked and saved lists, merging saved progress, the
// unlock and price rules, the random stage pick, and the catalogue data shipped with the game.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "game/data/CatalogueReader.h"
#include "game/data/DataManager.h"
#include "game/data/DataRandom.h"
#include "game/data/ItemExtend.h"

namespace lurk {
namespace {

using datatest::DataTest;

// Makes a locked, unselected skin. The id doubles as the name because Current treats an item with
// an empty name as no item. The index is 0 for every skin, so tests that depend on positions call
// UpdateIndex first.
std::shared_ptr<SkinData> Skin(const std::string& id, int price = 100, UnlockType type = UnlockType::Gold) {
  auto s = std::make_shared<SkinData>(0, id, id, "", false, false, price, type);
  return s;
}

std::vector<std::string> Ids(const auto& items) {
  std::vector<std::string> ids;
  for (const auto& i : items) ids.push_back(i ? i->id : "<none>");
  return ids;
}

// An item counts as current only when it is both selected and unlocked. If none is, the first item
// is unlocked and selected on the spot, so reading Current can change the list. An empty list
// gives null.
TEST_F(DataTest, CurrentPicksTheFirstSelectedUnlockedItemOrClaimsTheFirst) {
  SkinsAsset fresh;
  fresh.list = {Skin("a"), Skin("b")};
  EXPECT_EQ(fresh.Current()->id, "a");
  EXPECT_TRUE(fresh.list[0]->isUnlocked && fresh.list[0]->isSelected);

  SkinsAsset flagged;
  flagged.list = {Skin("a"), Skin("b"), Skin("c")};
  flagged.list[1]->isSelected = true;  // selected but locked: not current
  flagged.list[2]->isSelected = true;
  flagged.list[2]->isUnlocked = true;
  EXPECT_EQ(flagged.Current()->id, "c");

  SkinsAsset empty;
  EXPECT_EQ(empty.Current(), nullptr);
  EXPECT_TRUE(empty.unlockedList().empty());
  EXPECT_TRUE(empty.itemSaveList().empty());

  // A current item whose name went empty counts as none.
  SkinsAsset renamed;
  renamed.list = {Skin("a"), Skin("b")};
  renamed.list[1]->isUnlocked = renamed.list[1]->isSelected = true;
  ASSERT_EQ(renamed.Current()->id, "b");
  renamed.list[1]->name.clear();
  // Deselected as well, so that the new search finds no selected and unlocked item and has to
  // claim the first one.
  renamed.list[1]->isSelected = false;
  EXPECT_EQ(renamed.Current()->id, "a");
}

// Only a real change made through Current announces itself; claiming the first item and writing
// the same item again are silent. SetChanged announces the item it is given but leaves the current
// one alone, so the second event names c while Current still answers b.
TEST_F(DataTest, WritingCurrentMovesTheSelectionAndAnnouncesIt) {
  SkinsAsset skins;
  skins.list = {Skin("a"), Skin("b"), Skin("c")};
  skins.list[2]->isUnlocked = true;
  std::vector<std::string> events;
  SkinsAsset::OnChanged.Add({&events, [&events](const auto& current, const auto& unlocked) {
                               events.push_back(current->id + ":" + std::to_string(unlocked.size()));
                             }});
  int weaponEvents = 0;
  WeaponsAsset::OnChanged.Add({&weaponEvents, [&weaponEvents](const auto&, const auto&) { ++weaponEvents; }});
  skins.Current();  // claims "a"
  skins.Current(skins.list[1]);
  skins.Current(skins.list[1]);  // already current
  EXPECT_FALSE(skins.list[0]->isSelected);
  EXPECT_TRUE(skins.list[1]->isSelected);
  EXPECT_FALSE(skins.list[1]->isUnlocked);  // writing Current does not unlock
  skins.SetChanged(skins.list[2]);
  EXPECT_EQ(skins.Current()->id, "b");
  // The 2 is the number of unlocked skins: a, unlocked by being claimed, and c. The current skin b
  // is still locked and does not count.
  EXPECT_EQ(events, (std::vector<std::string>{"b:2", "c:2"}));
  EXPECT_EQ(weaponEvents, 0);  // each kind has its own event
}

TEST_F(DataTest, UnlockedAndSavedLists) {
  SkinsAsset skins;
  // One skin for each way into the lists: unlocked, unlocked with a negative price, locked but
  // partly paid, and untouched. The negative price keeps an item out of the unlocked list but not
  // out of the save. A payment already made is enough to be saved.
  skins.list = {Skin("owned"), Skin("negative", -1), Skin("paying"), Skin("locked")};
  skins.list[0]->isUnlocked = true;
  skins.list[0]->count = 4;
  skins.list[0]->name = "Owned";
  skins.list[1]->isUnlocked = true;
  skins.list[2]->unlockPay = 2;
  EXPECT_EQ(Ids(skins.unlockedList()), (std::vector<std::string>{"owned"}));
  const auto saved = skins.itemSaveList();
  EXPECT_EQ(Ids(saved), (std::vector<std::string>{"owned", "negative", "paying"}));
  // Only the id, the flags, the count and the payment travel; the rest keeps the defaults.
  EXPECT_EQ(saved[0]->count, 4);
  EXPECT_TRUE(saved[0]->name.empty());
  EXPECT_EQ(saved[0]->unlockPrice, 1);
  EXPECT_EQ(saved[0]->unlockType, UnlockType::Star);
  EXPECT_EQ(saved[2]->unlockPay, 2);
  // The argument is an inclusive price limit: both locked skins cost 100, so 100 finds them and 99
  // finds none.
  EXPECT_EQ(Ids(skins.GetNotUnlockedList(100)), (std::vector<std::string>{"paying", "locked"}));
  EXPECT_TRUE(skins.GetNotUnlockedList(99).empty());

  StagesAsset stages;
  stages.list = {std::make_shared<StageData>(), std::make_shared<StageData>()};
  stages.list[1]->unlockPay = 1;
  // Only the second stage has anything worth saving, so it comes first in the result. Because the
  // pointer is shared, a later change to the stage also changes what was put in the save list.
  EXPECT_EQ(stages.stageSaveList().at(0), stages.list[1]);  // the record itself, not a copy
}

// The save is out of order and holds an id that the catalogue lacks as well as a null entry; both
// are passed over. Counts and payments are overwritten, while the two flags can only be switched
// on. That can leave two skins selected, here s0 and s5, and the list order then decides.
TEST_F(DataTest, SavedSkinsAreMergedByIdAndFlagsAreOnlyAdded) {
  SkinsAsset skins;
  skins.list = {Skin("s0"), Skin("s1"), Skin("s2"), Skin("s3"), Skin("s4"), Skin("s5")};
  skins.list[0]->isSelected = skins.list[0]->isUnlocked = true;
  auto saved = [](const std::string& id, bool unlocked, bool selected, int count, int pay) {
    auto s = std::make_shared<SaveData>();
    s->id = id;
    s->isUnlocked = unlocked;
    s->isSelected = selected;
    s->count = count;
    s->unlockPay = pay;
    return s;
  };
  skins.ConvertToData({saved("s5", true, true, 3, 0), saved("s0", false, false, 1, 0),
                       saved("gone", true, true, 9, 9), saved("s2", false, false, 0, 40), nullptr});
  EXPECT_TRUE(skins.list[5]->isUnlocked && skins.list[5]->isSelected);
  EXPECT_EQ(skins.list[5]->count, 3);
  EXPECT_TRUE(skins.list[0]->isUnlocked && skins.list[0]->isSelected);  // not cleared by the save
  EXPECT_EQ(skins.list[0]->count, 1);
  EXPECT_EQ(skins.list[2]->unlockPay, 40);
  EXPECT_FALSE(skins.list[2]->isUnlocked);
  EXPECT_EQ(skins.Current()->id, "s0");  // first selected and unlocked in list order
}

TEST_F(DataTest, SavedStagesAreMergedAndRenumbered) {
  StagesAsset stages;
  for (int i = 0; i < 4; ++i) {
    // The price is twice the position, so the stage at position 2 costs 4 and a price taken over
    // from the save would stand out as 99.
    auto s = std::make_shared<StageData>(i, "Stage_" + std::to_string(i + 1), "Stage", "shipped", false,
                                         i == 0, 2 * i, UnlockType::Star);
    s->time = 1.5f;
    stages.list.push_back(s);
  }
  auto saved =
      std::make_shared<StageData>(77, "Stage_3", "Old name", "old", true, true, 99, UnlockType::Gold);
  // Every merged number is different, so two fields swapped in the merge would show up in the
  // comparison below.
  saved->star = 2;
  saved->process = 70;
  saved->score = 5;
  saved->combo = 6;
  saved->count = 7;
  saved->totalComplete = 8;
  saved->totalPass = 9;
  saved->totalFail = 10;
  saved->totalPlay = 11;
  saved->totalRestart = 12;
  saved->totalTimePlay = 13;
  saved->unlockPay = 14;
  saved->time = 99.0f;
  saved->totalReborn = 15;
  saved->countHit = 16;
  saved->unlockBy = UnlockType::Ads;
  stages.ConvertToData(std::vector<std::shared_ptr<StageData>>{saved});
  // The save is matched by its id "Stage_3", which sits at position 2, and not by its stored index
  // 77.
  const StageData& s = *stages.list[2];
  EXPECT_EQ(s.index, 2);  // renumbered by position whatever the save held
  // Compared as one list so that a failure prints all the fields side by side. The time played is
  // cast to fit in with the other integers.
  EXPECT_EQ((std::vector<int>{s.star, s.process, s.score, s.combo, s.count, s.totalComplete, s.totalPass,
                              s.totalFail, s.totalPlay, s.totalRestart, static_cast<int>(s.totalTimePlay),
                              s.unlockPay}),
            (std::vector<int>{2, 70, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_TRUE(s.isUnlocked && s.isSelected);
  // The catalogue keeps its descriptive fields, price and the fields the game never updates.
  EXPECT_EQ(s.name, "Stage");
  EXPECT_EQ(s.description, "shipped");
  EXPECT_EQ(s.unlockPrice, 4);
  EXPECT_EQ(s.unlockType, UnlockType::Star);
  EXPECT_FLOAT_EQ(s.time, 1.5f);
  EXPECT_EQ(s.totalReborn, 0);
  EXPECT_EQ(s.countHit, 0);
  EXPECT_EQ(s.unlockBy, UnlockType::Star);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stages.list[i]->index, i);
}

// Both holders of the repeated id are reported with their positions, not just the second one, and
// an item with a unique id is not mentioned.
TEST_F(DataTest, DuplicateIdsAreReported) {
  SkinsAsset skins;
  skins.list = {Skin("a"), Skin("dup"), Skin("dup")};
  LogCapture log;
  skins.UpdateIndex();
  EXPECT_TRUE(log.Contains("1 dup is Duplicated"));
  EXPECT_TRUE(log.Contains("2 dup is Duplicated"));
  EXPECT_FALSE(log.Contains("0 a is Duplicated"));
}

// A candidate is locked, has the asked unlock type and costs no more than the limit. With a limit
// of 150 that leaves cheap and dear: pricey costs too much, gem has another type and owned is
// unlocked. The previous answer is skipped each time, which gives cheap, dear, cheap.
TEST_F(DataTest, CanUnlockAlternatesBetweenCandidates) {
  SkinsAsset skins;
  skins.list = {Skin("cheap", 100), Skin("dear", 120), Skin("pricey", 200), Skin("gem", 50, UnlockType::Gem),
                Skin("owned", 10)};
  skins.list[4]->isUnlocked = true;
  std::vector<std::string> answers;
  for (int i = 0; i < 3; ++i)
    answers.push_back(Ids(std::vector{skins.GetCanUnlock(UnlockType::Gold, 150, false)})[0]);
  EXPECT_EQ(answers, (std::vector<std::string>{"cheap", "dear", "cheap"}));

  // A lone candidate is not answered twice in a row.
  SkinsAsset single;
  single.list = {Skin("only", 100)};
  EXPECT_EQ(single.GetCanUnlock(UnlockType::Gold, 150, false)->id, "only");
  EXPECT_EQ(single.GetCanUnlock(UnlockType::Gold, 150, false), nullptr);

  // Random picks never repeat the last answer either, and a miss keeps it.
  Random random(7);
  // Replaces the generator shared by the data classes with a seeded one, which makes the picks
  // repeatable. It is a local object, so it has to be taken out again before the test returns.
  DataRandom::Use(&random);
  SkinsAsset pool;
  pool.list = {Skin("p1", 10), Skin("p2", 10), Skin("p3", 10)};
  std::string last;
  for (int i = 0; i < 30; ++i) {
    // The price equals the limit of 10, so the limit is inclusive here too.
    const auto pick = pool.GetCanUnlock(UnlockType::Gold, 10, true);
    ASSERT_NE(pick, nullptr);
    EXPECT_NE(pick->id, last);
    last = pick->id;
  }
  // Nothing is unlocked by ads, so this misses. The next line then shows that the miss has not
  // wiped the remembered answer, and that ordered and random picks share it.
  EXPECT_EQ(pool.GetCanUnlock(UnlockType::Ads, 10, true), nullptr);
  EXPECT_NE(pool.GetCanUnlock(UnlockType::Gold, 10, false)->id, last);
  DataRandom::Use(nullptr);
}

// Only later positions are searched, without wrapping round. After 0, b is over the limit of 100
// and c has another type, so d is found; after 3 there is nothing, although a at position 0 would
// fit.
TEST_F(DataTest, NextOfAKindAfterAnIndex) {
  SkinsAsset skins;
  skins.list = {Skin("a", 10), Skin("b", 500), Skin("c", 10, UnlockType::Ads), Skin("d", 10)};
  // Needed because the search goes by the stored index, and freshly made skins all hold 0.
  skins.UpdateIndex();
  skins.list[3]->isUnlocked = true;
  EXPECT_EQ(skins.GetNext(UnlockType::Gold, 0, 100)->id, "d");  // unlocked or not
  EXPECT_EQ(skins.GetNext(UnlockType::Gold, 3, 100), nullptr);
}

// Gold is measured against the player's coins and Star against the stars earned on the stages,
// both inclusive: 150 coins pay for 150 but not 151, and 3 stars for 3 but not 4. Ads are possible
// at any price. Gem is refused even with 1000 diamonds in hand, and None and All are refused even
// at price 0.
TEST_F(DataTest, IsCanUnlockByKind) {
  // The rule reads the player and the stages from DataManager and not from the item, so both have
  // to be in place before the first question.
  DataManager::gameData = std::make_shared<GameData>();
  DataManager::gameData->user->coin = 150;
  DataManager::gameData->user->diamond = 1000;
  DataManager::StagesAsset = std::make_shared<StagesAsset>();
  auto starred = std::make_shared<StageData>();
  starred->star = 3;
  DataManager::StagesAsset->list.push_back(starred);
  struct Case {
    UnlockType type;
    int price;
    bool can;
  };
  const Case cases[] = {{UnlockType::Gold, 150, true},  {UnlockType::Gold, 151, false},
                        {UnlockType::Star, 3, true},    {UnlockType::Star, 4, false},
                        {UnlockType::Ads, 99999, true}, {UnlockType::Gem, 1, false},
                        {UnlockType::None, 0, false},   {UnlockType::All, 0, false}};
  for (const Case& c : cases) {
    SaveData item(0, "x", "x", "", false, false, c.price, c.type);
    EXPECT_EQ(item.isCanUnlock(), c.can) << UnlockTypeName(c.type) << " " << c.price;
  }
  // The copy is made from a stage that was never given an unlock type, so it must carry over the
  // default, Star.
  const auto copy = ItemExtend::Clone(*starred);
  EXPECT_EQ(copy->unlockType, UnlockType::Star);
}

// Gold prices fit 100 * (1 + position * scale) with a cap of 300. At the default scale that is
// 100, 200, 300 and then level. Star and Gem cost twice the position; Ads cost 3 for the first
// item and 5 for the rest.
TEST_F(DataTest, UpdateCostPricesTheWholeCatalogue) {
  struct Case {
    UnlockType type;
    std::vector<int> prices;
  };
  const Case cases[] = {
      {UnlockType::Gold, {100, 200, 300, 300, 300}},
      {UnlockType::Ads, {3, 5, 5, 5, 5}},
      {UnlockType::Star, {0, 2, 4, 6, 8}},
      {UnlockType::Gem, {0, 2, 4, 6, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(UnlockTypeName(c.type));
    SkinsAsset skins;
    // Price 7 and type None appear in no expected result, so an item that the update missed would
    // be noticed.
    for (int i = 0; i < 5; ++i) skins.list.push_back(Skin("k" + std::to_string(i), 7, UnlockType::None));
    // Everything starts unlocked so that the relocking shows: pricing a catalogue locks all but
    // the first item again.
    for (auto& s : skins.list) s->isUnlocked = true;
    LogCapture log;
    skins.UpdateCost(c.type);
    std::vector<int> prices;
    for (const auto& s : skins.list) {
      prices.push_back(s->unlockPrice);
      EXPECT_EQ(s->unlockType, c.type);
    }
    EXPECT_EQ(prices, c.prices);
    EXPECT_TRUE(skins.list[0]->isUnlocked);
    EXPECT_FALSE(skins.list[1]->isUnlocked);
    EXPECT_TRUE(log.Contains("UPDATE COST SkinData"));
    EXPECT_TRUE(
        log.Contains("1 " + std::string(UnlockTypeName(c.type)) + " " + std::to_string(c.prices[1]) + " k1"));
  }
  SkinsAsset scaled;
  scaled.unlockCoinScale = 0.2f;
  for (int i = 0; i < 12; ++i) scaled.list.push_back(Skin("k" + std::to_string(i)));
  scaled.UpdateCost(UnlockType::Gold);
  // At scale 0.2, position 1 costs 100 * (1 + 0.2) = 120. Position 11 would come to 320 and is
  // held at 300.
  EXPECT_EQ(scaled.list[1]->unlockPrice, 120);
  EXPECT_EQ(scaled.list[11]->unlockPrice, 300);
}

// The first call unlocks all three. With everything unlocked, the next call locks them again
// except the first, so there is always an item left to use.
TEST_F(DataTest, UnlockAllTogglesAndKeepsTheFirst) {
  SkinsAsset skins;
  skins.list = {Skin("a"), Skin("b"), Skin("c")};
  skins.UnlockAll();
  for (const auto& s : skins.list) EXPECT_TRUE(s->isUnlocked);
  skins.UnlockAll();
  EXPECT_TRUE(skins.list[0]->isUnlocked);
  EXPECT_FALSE(skins.list[1]->isUnlocked || skins.list[2]->isUnlocked);
}

// AddLevel numbers its stages from 1, so the third one holds index 3 until UpdateIndex renumbers
// by position from 0.
TEST_F(DataTest, ResetDataReturnsToTheShippedState) {
  StagesAsset stages;
  stages.AddLevel(3);
  EXPECT_EQ(Ids(stages.list), (std::vector<std::string>{"Stage_1", "Stage_2", "Stage_3"}));
  EXPECT_EQ(stages.list[2]->name, "Stage 3");
  EXPECT_EQ(stages.list[2]->index, 3);
  for (const auto& s : stages.list) {
    // Sets each field away from its default, so that what ResetData clears can be told from what
    // it leaves.
    s->isUnlocked = s->isSelected = true;
    s->count = s->unlockPay = s->star = s->totalPlay = s->totalPass = 3;
    s->time = 2.0f;
  }
  ASSERT_EQ(stages.Current()->id, "Stage_1");
  stages.ResetData();
  // The first stage stays unlocked, so there is still one to play, but it loses its selection.
  EXPECT_TRUE(stages.list[0]->isUnlocked);
  EXPECT_FALSE(stages.list[1]->isUnlocked || stages.list[0]->isSelected);
  // The four fields were all set to 3 above, so a sum of 0 shows that each one was cleared.
  EXPECT_EQ(
      stages.list[1]->star + stages.list[1]->count + stages.list[1]->unlockPay + stages.list[1]->totalPlay,
      0);
  EXPECT_FLOAT_EQ(stages.list[1]->time, 0.0f);
  EXPECT_EQ(stages.list[1]->totalPass, 3);  // left as it was
}

// A player with fewer than 5 plays gets a smaller pool: of twelve stages only 0, 1, 3, 4, 6 and 7,
// which leaves out 2 and 5 and everything from 8 up. From the fifth play on, the whole list is
// open.
TEST_F(DataTest, RandomStageKeepsToEasyStagesWhileNew) {
  DataManager::gameData = std::make_shared<GameData>();
  Random random(11);
  DataRandom::Use(&random);
  StagesAsset stages;
  stages.AddLevel(12);
  // The allowed sets hold positions counted from 0, while AddLevel counts from 1.
  stages.UpdateIndex();
  struct Case {
    std::int64_t totalPlay;
    std::set<int> allowed;
  };
  const Case cases[] = {
      {0, {0, 1, 3, 4, 6, 7}},
      {4, {0, 1, 3, 4, 6, 7}},
      {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.totalPlay);
    DataManager::gameData->user->totalPlay = c.totalPlay;
    std::set<int> seen;
    LogCapture log;
    // 300 draws from at most twelve stages are plenty for each allowed stage to turn up, so `seen`
    // can be compared for equality. Being a subset would not be enough.
    for (int i = 0; i < 300; ++i) {
      const auto picked = stages.GetRandom();
      ASSERT_NE(picked, nullptr);
      // A pick has side effects: the stage is unlocked and becomes the current one, so the list
      // changes from draw to draw.
      EXPECT_TRUE(picked->isUnlocked);
      EXPECT_EQ(stages.Current(), picked);
      seen.insert(picked->index);
    }
    EXPECT_EQ(seen, c.allowed);
    // The logged number is the size of the pool, 6 or 12 here, and not the stage that was picked.
    EXPECT_TRUE(log.Contains("GetRandom: " + std::to_string(c.allowed.size())));
  }
  DataRandom::Use(nullptr);

  StagesAsset none;
  EXPECT_EQ(none.GetRandom(), nullptr);
}

// The two locked stages in between are skipped, so the first call goes from Stage_1 to Stage_4.
// With nothing unlocked after that, the next call stays there instead of returning null or
// starting over.
TEST_F(DataTest, NextStageIsTheNextUnlockedOne) {
  StagesAsset stages;
  stages.AddLevel(4);
  stages.UpdateIndex();
  stages.list[3]->isUnlocked = true;
  ASSERT_EQ(stages.Current()->id, "Stage_1");
  EXPECT_EQ(stages.Next()->id, "Stage_4");
  EXPECT_EQ(stages.Next()->id, "Stage_4");
}

// Reads the real data files, so an edit to the catalogues can fail here without any change to the
// code.
TEST_F(DataTest, ShippedCataloguesLoad) {
  const auto config = CatalogueReader::LoadConfig();
  const auto stages = CatalogueReader::LoadStages();
  const auto skins = CatalogueReader::LoadSkins();
  const auto weapons = CatalogueReader::LoadWeapons();
  ASSERT_TRUE(config && stages && skins && weapons);
  EXPECT_EQ(config->gameConfig.easyStage, 5);

  ASSERT_EQ(stages->list.size(), 30u);
  for (std::size_t i = 0; i < stages->list.size(); ++i) {
    const auto& s = *stages->list[i];
    EXPECT_EQ(s.id, "Stage_" + std::to_string(i + 1));
    EXPECT_EQ(s.name, "Stage " + std::to_string(i + 1));
    EXPECT_EQ(s.unlockType, UnlockType::Star);
    EXPECT_EQ(s.isUnlocked, i == 0);
  }
  // Star prices are the ones the pricing gives.
  std::vector<int> shipped;
  // Copied out first because UpdateCost overwrites the prices in the same list that they are
  // compared with.
  for (const auto& s : stages->list) shipped.push_back(s->unlockPrice);
  stages->UpdateCost(UnlockType::Star);
  for (std::size_t i = 0; i < stages->list.size(); ++i)
    EXPECT_EQ(stages->list[i]->unlockPrice, shipped[i]) << i;

  ASSERT_GE(skins->list.size(), 12u);
  std::set<std::string> colours;
  for (const auto& s : skins->list) {
    EXPECT_GE(s->unlockPrice, 100);
    EXPECT_LE(s->unlockPrice, 300);
    EXPECT_EQ(s->unlockType, UnlockType::Gold);
    EXPECT_FALSE(s->outfitId.empty());
    EXPECT_FALSE(s->hatId.empty());
    // The three colour parts are joined into one key. A set drops repeats, so equal sizes below
    // mean that no two skins share a body colour.
    colours.insert(std::to_string(s->bodyMat.r) + std::to_string(s->bodyMat.g) +
                   std::to_string(s->bodyMat.b));
  }
  EXPECT_EQ(colours.size(), skins->list.size());
  EXPECT_EQ(skins->Current(), skins->list[0]);

  // Pairs each weapon id with the attack it must perform. A new weapon in the catalogue needs an
  // entry here, or the size check fails.
  const std::map<std::string, AttackType> kinds{{"hands", AttackType::Normal},
                                                {"knife", AttackType::Knife},
                                                {"katana", AttackType::Katana},
                                                {"pistol", AttackType::Pistol},
                                                {"bazooka", AttackType::Bazooka}};
  ASSERT_EQ(weapons->list.size(), kinds.size());
  for (const auto& w : weapons->list) {
    // Asserted before the lookup, as `at` throws on an unknown key. This way the failure names the
    // weapon.
    ASSERT_TRUE(kinds.contains(w->weaponId)) << w->weaponId;
    EXPECT_EQ(w->attackData.attackType, kinds.at(w->weaponId));
    EXPECT_GT(w->attackData.attackCircle, 0.0f);
  }
  EXPECT_EQ(weapons->Current()->weaponId, "hands");
}

// A broken catalogue has to be refused as a whole, with a text that says what is wrong and, where
// it can, which item. Items are counted from 0, so a repeated id in the second entry is reported
// as item 1.
TEST_F(DataTest, BrokenCatalogueIsRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"{\"list\": [", "not valid JSON"},
      {"[1, 2]", "must be a JSON object"},
      {"{\"items\": []}", "no item list"},
      {"{\"list\": [7]}", "item 0 is not an object"},
      {"{\"list\": [{\"name\": \"x\"}]}", "item 0 has no id"},
      {"{\"list\": [{\"id\": \"a\"}, {\"id\": \"a\"}]}", "item 1 repeats the id \"a\""},
      {"{\"list\": [{\"id\": \"a\", \"unlockType\": \"Diamonds\"}]}", "unknown value \"Diamonds\""},
      {"{\"list\": [{\"id\": \"a\", \"unlockType\": 5}]}", "unknown value 5"},
      {"{\"list\": [{\"id\": \"a\", \"unlockPrice\": \"cheap\"}]}", "unlockPrice"},
      {"{\"list\": [{\"id\": \"a\", \"bodyMat\": \"red\"}]}", "bodyMat"},
      {"{\"list\": [{\"id\": \"a\", \"attackData\": {\"attackCircle\": 0}}]}", "attackCircle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    // Some faults concern only one kind: bodyMat is a skin field and attackData a weapon field.
    // Weapons are read only if the skin reader accepted the text, so `error` comes from the reader
    // that refused it.
    const bool refusedAll =
        !CatalogueReader::ReadSkins(c.text, error) || !CatalogueReader::ReadWeapons(c.text, error);
    EXPECT_TRUE(refusedAll);
    // Only part of the message is looked for, so the wording around the reason may change.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  LogCapture log;
  // At this level the caller just gets null, and the reason goes to the log.
  EXPECT_EQ(CatalogueReader::LoadStages("data/NoSuchCatalogue"), nullptr);
  EXPECT_EQ(CatalogueReader::LoadStages("../assets/data/Stages"), nullptr);
  EXPECT_TRUE(log.Contains("[LoadData] Catalogue data/NoSuchCatalogue refused: not found"));
}

}  // namespace
}  // namespace lurk
