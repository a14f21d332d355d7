// The main menu and its character shop on the shipped MainMenu scene: what a first start
// stores, browsing, buying at and below the price, the bars, and the way into the shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/shell/character_details.h"
#include "game/shell/character_selection_behaviour.h"
#include "game/shell/main_menu_ui_handler.h"
#include "tests/game/shell/menu_scenes.h"

namespace game {
namespace {
using namespace engine;
using game::testing::MenuScene;

// Holds the menu and the shop of one launch together, because both show the coins and the selected
// hero from the same stored keys.
struct MainMenu : MenuScene {
  explicit MainMenu(const std::function<void()>& prepare = {}) : MenuScene("MainMenu", prepare) {
    menu = FindObjectOfType<MainMenuUIHandler>();
    shop = FindObjectOfType<CharacterSelectionBehaviour>();
  }
  // Which character objects are shown, in list order.
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    // A null entry counts as hidden but still takes its place, so comparing with a full list also
    // checks the number of characters.
    for (const Ref<GameObject>& c : shop->charactersList) out.push_back(c && c->activeSelf());
    return out;
  }
  static bool On(const Ref<GameObject>& go) { return go && go->activeSelf(); }
  // Takes references to components and asks the object they sit on. For a Ref<GameObject> the
  // plain overload above wins, as a non-template is preferred on an equal match.
  template <class T>
  static bool On(const Ref<T>& c) {
    return c && c->gameObject()->activeSelf();
  }
  // The marker tells a missing text from an empty one when a comparison fails.
  static std::string TextOf(const Ref<Text>& t) { return t ? t->text : "<none>"; }
  // The three texts show one balance, so tests compare them together to catch one that was not
  // refreshed.
  std::vector<std::string> CoinTexts() const {
    return {TextOf(menu->coinText), TextOf(menu->coinTextplayer), TextOf(menu->coinTextplayerBuy)};
  }
  CharacterDetails* Details(int i) const {
    return shop->charactersList.at(static_cast<size_t>(i))->GetComponent<CharacterDetails>();
  }
  MainMenuUIHandler* menu = nullptr;
  CharacterSelectionBehaviour* shop = nullptr;
};

TEST(Shop, AFirstStartOwnsAndSelectsTheFirstHeroAndOffersOneForEachPlayableHero) {
  MainMenu m;
  ASSERT_TRUE(m.menu && m.shop);
  ASSERT_EQ(m.shop->charactersList.size(), 3u) << "one character per playable hero";
  // The two keys count differently: ownership is stored under the zero-based position, the
  // selection as position plus one. The first hero is therefore Character0 and selection 1.
  EXPECT_EQ(PlayerPrefs::GetInt("Character0"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter"), 1);
  EXPECT_TRUE(m.Details(0)->owned);
  EXPECT_FALSE(m.Details(1)->owned);
  EXPECT_EQ(m.shop->currentIndex, 0);
  EXPECT_EQ(m.Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(m.On(m.shop->characterBuyButton));
  EXPECT_FALSE(m.On(m.shop->lockImage));
  EXPECT_FALSE(m.On(m.shop->UnlockIn));
  EXPECT_FALSE(m.On(m.shop->previousButtonObject));
  EXPECT_TRUE(m.On(m.shop->nextButtonObject));
  EXPECT_EQ(m.CoinTexts(), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_TRUE(m.On(m.menu->mainMenuParent));
  EXPECT_FALSE(m.On(m.menu->characterSelectionParent));
}

TEST(Shop, TheStoredSelectionIsOnShowAndOneOutsideTheListBecomesTheFirstHero) {
  struct Case {
    int stored;
    int shown;
    int storedAfter;
  };
  // Valid selections are 1 to 3, shown at index 0 to 2: stored 3 shows index 2 and stays 3. Values
  // outside, here 0, -4, 4 and 90, show index 0 and are written back as 1.
  for (Case c : {Case{0, 0, 1}, Case{-4, 0, 1}, Case{2, 1, 2}, Case{3, 2, 3}, Case{4, 0, 1}, Case{90, 0, 1}}) {
    SCOPED_TRACE(c.stored);
    MainMenu m([&] {
      // The other heroes are owned here so that a fallback can only come from the range of the
      // number, not from a locked hero.
      PlayerPrefs::SetInt("Character1", 1);
      PlayerPrefs::SetInt("Character2", 1);
      PlayerPrefs::SetInt("SelectedCharacter", c.stored);
    });
    EXPECT_EQ(m.shop->currentIndex, c.shown);
    std::vector<bool> shown(3, false);
    shown[static_cast<size_t>(c.shown)] = true;
    EXPECT_EQ(m.Shown(), shown);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter"), c.storedAfter);
  }
}

TEST(Shop, BrowsingShowsLocksAndPricesKeepsTheSelectionAndStopsAtBothEnds) {
  MainMenu m;
  m.shop->ShowNextCharacter();
  EXPECT_EQ(m.shop->currentIndex, 1);
  EXPECT_EQ(m.Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(m.On(m.shop->lockImage));
  EXPECT_TRUE(m.On(m.shop->UnlockIn));
  EXPECT_TRUE(m.On(m.shop->characterBuyButton));
  EXPECT_EQ(m.shop->characterPriceText->text, std::to_string(m.Details(1)->price));
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter"), 1) << "a locked hero is never selected";
  EXPECT_TRUE(m.On(m.shop->previousButtonObject));
  m.shop->ShowNextCharacter();
  m.shop->ShowNextCharacter();  // past the end: stays
  EXPECT_EQ(m.shop->currentIndex, 2);
  EXPECT_FALSE(m.On(m.shop->nextButtonObject));
  // From index 2 two presses reach the first hero and the other two must change nothing.
  for (int i = 0; i < 4; ++i) m.shop->ShowPreviousCharacter();
  EXPECT_EQ(m.shop->currentIndex, 0);
  EXPECT_EQ(m.Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(m.On(m.shop->lockImage));
}

TEST(Shop, BuyingAtExactlyThePriceSucceedsAndOneCoinShortIsRefused) {
  for (int shortBy : {0, 1}) {
    SCOPED_TRACE(shortBy);
    MainMenu m;
    // The price is read from the scene, so the test holds when prices change. It must be above
    // zero, or one coin short would be a negative balance.
    const int price = m.Details(2)->price;
    ASSERT_GT(price, 0);
    // Stored after the launch, so the purchase cannot rest on a balance read at the start.
    PlayerPrefs::SetInt("Coins", price - shortBy);
    m.shop->ShowNextCharacter();
    m.shop->ShowNextCharacter();
    // Drops the lines of the launch and the browsing, leaving those of the purchase to count.
    LogSink::Clear();
    m.shop->BuyCharacter();
    if (shortBy == 0) {
      EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
      EXPECT_EQ(PlayerPrefs::GetInt("Character2"), 1) << "the key is Character + the position";
      // Position 2 is stored as selection 3.
      EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter"), 3);
      EXPECT_TRUE(m.Details(2)->owned);
      EXPECT_FALSE(m.On(m.shop->characterBuyButton));
      EXPECT_FALSE(m.On(m.shop->lockImage));
      EXPECT_EQ(m.CoinTexts(), (std::vector<std::string>{"0", "0", "0"}));
      EXPECT_FALSE(LogSink::Contains("Not Enough Money!"));
    } else {
      EXPECT_EQ(LogSink::Count("Not Enough Money!"), 1u);
      EXPECT_EQ(PlayerPrefs::GetInt("Coins"), price - 1);
      // Asks for the key itself, since a refusal must not even write a 0.
      EXPECT_FALSE(PlayerPrefs::HasKey("Character2"));
      EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter"), 1);
      // The refusal panel takes the place of the character list until it is closed.
      EXPECT_TRUE(m.On(m.shop->nocash));
      EXPECT_FALSE(m.On(m.shop->chrlist));
      m.shop->nocashpaneloff();
      EXPECT_FALSE(m.On(m.shop->nocash));
      EXPECT_TRUE(m.On(m.shop->chrlist));
    }
  }
}

TEST(Shop, AnOwnedHeroIsNeverSoldAgain) {
  MainMenu m;
  const int price = m.Details(1)->price;
  // Three times the price leaves enough for another purchase after the first, so a refusal below
  // comes from ownership and not from a lack of coins.
  PlayerPrefs::SetInt("Coins", 3 * price);
  m.shop->ShowNextCharacter();
  m.shop->BuyCharacter();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2 * price);
  m.shop->BuyCharacter();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2 * price);
  m.shop->ShowPreviousCharacter();  // the first, owned from the start
  m.shop->BuyCharacter();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2 * price);
  // Buying the second hero made the selection 2; going back to an owned hero selects that one,
  // unlike browsing onto a locked one.
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter"), 1);
}

TEST(Shop, AStatBarFillsHalfOfWhatIsLeftEachFrameAndQuickBrowsingEndsOnTheHeroShown) {
  MainMenu m;
  m.Details(0)->speed = 50;
  m.shop->DisplayCharacter();
  // The first entry is taken before any frame, as DisplayCharacter already makes the first move
  // within the call.
  std::vector<float> fills = {m.shop->speedBar->fillAmount()};
  for (int i = 0; i < 12; ++i) {
    m.tw.Step();
    fills.push_back(m.shop->speedBar->fillAmount());
  }
  // The bar starts empty and halves its distance to 0.501, a little above the stat of 50 / 100.
  // That gives 0.2505, then 0.2505 + 0.2505 / 2 = 0.37575. Aiming slightly higher lets it pass 0.5
  // after a few frames; halving towards 0.5 itself would only creep up on it.
  EXPECT_NEAR(fills[0], 0.2505f, 1e-6f);
  EXPECT_NEAR(fills[1], 0.37575f, 1e-6f);
  size_t reached = 0;
  while (fills[reached] < 0.5f) ++reached;
  // At least one recorded frame must follow the one that reached the stat, or the next check would
  // compare that frame with itself.
  ASSERT_LT(reached, fills.size() - 1);
  EXPECT_EQ(fills.back(), fills[reached]) << "the routine ends on the first frame at or above the stat";
  EXPECT_LT(fills[reached], 0.5011f);

  // Onto the next hero and straight back: the bars end on the first one's stats.
  m.shop->ShowNextCharacter();
  // One frame lets the second hero's fill get under way, so a routine left running after the
  // switch back would show in the final values.
  m.tw.Step();
  m.shop->ShowPreviousCharacter();
  m.tw.Step(20);
  for (auto [bar, stat] : {std::pair{m.shop->speedBar.get(), m.Details(0)->speed},
                           std::pair{m.shop->StrengthBar.get(), m.Details(0)->strength},
                           std::pair{m.shop->heightBar.get(), m.Details(0)->height}}) {
    // A finished bar rests at or just above the stat, because it aims 0.001 too high; the upper
    // limit leaves room for that and rounding.
    EXPECT_GE(bar->fillAmount(), stat / 100.0f);
    EXPECT_LT(bar->fillAmount(), stat / 100.0f + 0.002f);
  }
}

TEST(Shop, WithoutAnAdManagerTheRewardedButtonThanksAndPaysNothing) {
  MainMenu m;
  PlayerPrefs::SetInt("Coins", 7);
  // No ad component was added, so the thanks panel opens but no coins are paid; with one present
  // the same press pays 1000.
  m.shop->Rewardedvideovantor();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 7);
  EXPECT_TRUE(m.On(m.shop->Thankyou));
  EXPECT_FALSE(m.On(m.shop->chrlist));
  m.shop->thankyouoff();
  EXPECT_FALSE(m.On(m.shop->Thankyou));
  EXPECT_TRUE(m.On(m.shop->chrlist));
  // The payment itself needs no ad manager: 7 + 1000 = 1007, and the texts follow in the same
  // call.
  m.shop->addcoin();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1007);
  EXPECT_EQ(m.shop->coinTextplayer->text, "1007");
  EXPECT_EQ(m.shop->coinTextplayerBuy->text, "1007");
}

TEST(Shop, WithNoCharactersTheShopShowsNothingAndEveryOperationIsSafe) {
  MainMenu m([] {
    // This runs before the first frame, when the shop has not yet gathered its list from these
    // children. The immediate destroy matters: the loop ends only when childCount drops within it.
    Transform* parent = FindObjectOfType<CharacterSelectionBehaviour>()->charactersParentObject->transform();
    while (parent->childCount() > 0) DestroyImmediate(parent->GetChild(0)->gameObject());
    PlayerPrefs::SetInt("SelectedCharacter", 2);
    // Plenty of coins, so an unchanged balance shows that there was nothing to buy.
    PlayerPrefs::SetInt("Coins", 100000);
  });
  EXPECT_TRUE(m.shop->charactersList.empty());
  EXPECT_FALSE(m.On(m.shop->previousButtonObject));
  EXPECT_FALSE(m.On(m.shop->nextButtonObject));
  EXPECT_FALSE(m.On(m.shop->characterBuyButton));
  EXPECT_FALSE(m.On(m.shop->lockImage));
  m.shop->ShowNextCharacter();
  m.shop->ShowPreviousCharacter();
  m.shop->BuyCharacter();
  m.menu->GotoHome();
  m.menu->onHeropanel();
  EXPECT_EQ(m.shop->currentIndex, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 100000);
  // With an empty list there is no first hero to fall back to, so the stored selection is left
  // alone.
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter"), 2);
}

TEST(MainMenuUIHandler, TheWayIntoTheShopPassesTheAdPauseAndHomeShowsTheStoredSelection) {
  MainMenu m;
  m.menu->GotoCharacterSelection();
  EXPECT_TRUE(m.On(m.menu->waitforad));
  // The shop's offer panel appears only after the full 2.5 s pause, bracketed here by 2.4 s and
  // 2.55 s.
  m.tw.StepSeconds(2.4f);
  EXPECT_TRUE(m.On(m.menu->waitforad));
  EXPECT_FALSE(m.On(m.menu->BuySuperhero));
  m.tw.StepSeconds(0.15f);
  EXPECT_FALSE(m.On(m.menu->waitforad));
  EXPECT_TRUE(m.On(m.menu->BuySuperhero));
  m.menu->onHeropanel();
  EXPECT_FALSE(m.On(m.menu->BuySuperhero));
  EXPECT_FALSE(m.On(m.menu->mainMenuParent));
  EXPECT_TRUE(m.On(m.menu->characterSelectionParent));

  // Buy the second hero, browse on to the locked third, and go home: the second is on show.
  PlayerPrefs::SetInt("Coins", m.Details(1)->price + 5);
  // Price plus 5 is stored, so exactly 5 coins remain after the purchase.
  m.shop->ShowNextCharacter();
  m.shop->BuyCharacter();
  EXPECT_EQ(m.CoinTexts(), (std::vector<std::string>{"5", "5", "5"}));
  m.shop->ShowNextCharacter();
  EXPECT_TRUE(m.On(m.shop->lockImage));
  m.menu->backtimainmenu();
  EXPECT_FALSE(m.On(m.menu->ImageLockOff));
  EXPECT_FALSE(m.On(m.menu->Character));
  // Home goes by the stored selection, 2 for index 1, and not by the index browsed to, which is
  // still the locked third hero. It must also take away the lock image which that hero left on.
  m.menu->GotoHome();
  EXPECT_EQ(m.Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(m.On(m.shop->lockImage));
  EXPECT_TRUE(m.On(m.menu->mainMenuParent));
  EXPECT_FALSE(m.On(m.menu->characterSelectionParent));
}

}  // namespace
}  // namespace game
