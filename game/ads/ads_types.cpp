/*
 * Makes the ad enumerations and the two ad components known to the engine under text names, so
 * that data can refer to them. One call to RegisterAdsTypes does it all, enumerations first and
 * component classes last. The names are written by hand beside the values, so the lists have to be
 * kept in step with the enumerations.
 */
#include "game/ads/ads_types.h"

#include "engine/reflect/type_registry.h"
#include "game/ads/my_ads_manager.h"
#include "game/ads/timer_ads.h"

namespace game {

void RegisterAdsTypes() {
  using engine::RegisterEnum;
  RegisterEnum<AdsType>({{"TestAds", AdsType::TestAds}, {"LiveAds", AdsType::LiveAds}});
  // One pair for each of the twelve AdSequence values. A new value needs its own pair here before
  // data can name it.
  RegisterEnum<AdSequence>({{"None", AdSequence::None},
                            {"Admob", AdSequence::Admob},
                            {"Applovin", AdSequence::Applovin},
                            {"Vantor", AdSequence::Vantor},
                            {"Admob_Vantor", AdSequence::Admob_Vantor},
                            {"Vantor_Admob", AdSequence::Vantor_Admob},
                            {"Admob_Applovin", AdSequence::Admob_Applovin},
                            {"Applovin_Admob", AdSequence::Applovin_Admob},
                            {"Applovin_Vantor", AdSequence::Applovin_Vantor},
                            {"Admob_Applovin_Vantor", AdSequence::Admob_Applovin_Vantor},
                            {"Admob_Vantor_Applovin", AdSequence::Admob_Vantor_Applovin},
                            {"Applovin_Admob_Vantor", AdSequence::Applovin_Admob_Vantor}});
  using sdk::admob::AdPosition;
  // The two networks name positions differently: "Top" and "Center" here are "TopCenter" and
  // "Centered" in the list below, so names cannot be swapped between the two fields.
  RegisterEnum<AdPosition>({{"Top", AdPosition::Top},
                            {"Bottom", AdPosition::Bottom},
                            {"TopLeft", AdPosition::TopLeft},
                            {"TopRight", AdPosition::TopRight},
                            {"BottomLeft", AdPosition::BottomLeft},
                            {"BottomRight", AdPosition::BottomRight},
                            {"Center", AdPosition::Center}});
  using sdk::applovin::BannerPosition;
  RegisterEnum<BannerPosition>({{"TopLeft", BannerPosition::TopLeft},
                                {"TopCenter", BannerPosition::TopCenter},
                                {"TopRight", BannerPosition::TopRight},
                                {"Centered", BannerPosition::Centered},
                                {"CenterLeft", BannerPosition::CenterLeft},
                                {"CenterRight", BannerPosition::CenterRight},
                                {"BottomLeft", BannerPosition::BottomLeft},
                                {"BottomCenter", BannerPosition::BottomCenter},
                                {"BottomRight", BannerPosition::BottomRight}});
  // The string is the name data uses for the component, so changing it cuts off files written with
  // the old one.
  engine::TypeRegistry::Get().Register<MyAdsManager>("MyAdsManager");
  engine::TypeRegistry::Get().Register<TimerAds>("TimerAds");
}

}  // namespace game
