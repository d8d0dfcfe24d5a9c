/*
 * Plays an ad service in memory: requests change unit and banner state and queue events, and Pump
 * hands those events to subscribers once they are due. A full-screen ad goes from Load through a
 * queued outcome to Ready, then Show spends it and Finish reports its end. No request calls a
 * handler directly; delivery happens only in Pump, which also moves the clock, ages the ad on
 * screen and pays banner refreshes. SetSdkKey must come before Initialize, and the Initialized
 * event must be delivered before a load can fill.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Device.h"
#include "platform/services/LowerHex.h"

namespace zapper {

namespace {

// Who fills an ad, and what an impression pays in US dollars (a range per
// format, about what a casual game sees).
constexpr const char* kNetworks[] = {"AppLovin", "Google AdMob", "Meta Audience Network",
                                     "Unity Ads", "ironSource"};
// Both arrays are read through Index, so their order must follow AdFormat's values; an
// impression's pay is drawn between the two entries for its format.
constexpr double kRevenueMin[] = {0.004, 0.010, 0.0002, 0.0008};
constexpr double kRevenueMax[] = {0.020, 0.045, 0.0010, 0.0030};

int Index(AdFormat f) {
    return static_cast<int>(f);
}

bool ValidUnitId(const std::string& unit) {
    return IsLowerHex(unit, 16);
}

// Every format other than Rewarded gets the interstitial kind, so this serves full-screen ads
// only; banner code sets its kinds directly.
AdEventKind Kind(AdFormat f, AdEventKind interstitial, AdEventKind rewarded) {
    return f == AdFormat::Rewarded ? rewarded : interstitial;
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkSettings settings)
    : settings_(settings), rng_(settings.seed ? settings.seed : 0x9E3779B97F4A7C15ull) {
    settings_.fillRate = std::clamp(settings_.fillRate, 0.0, 1.0);
    settings_.displayFailRate = std::clamp(settings_.displayFailRate, 0.0, 1.0);
    settings_.loadLatencyMax = std::max(settings_.loadLatencyMin, settings_.loadLatencyMax);
}

uint64_t SimulatedAdNetwork::Next() {
    // splitmix64: small, fast and the same on every machine.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits, a double's precision, are scaled by 2^-53 to a value from 0 up to but not
// including 1. Halfway between 0.4 and 1.5 gives 0.95. Because 1 is never reached, a test such as
// Uniform(0, 1) < rate always passes at rate 1 and never at rate 0.
double SimulatedAdNetwork::Uniform(double min, double max) {
    double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
    return min + (max - min) * unit;
}

// An empty key counts as none, even after a real one was set.
void SimulatedAdNetwork::SetSdkKey(const std::string& key) {
    sdkKey_ = key;
    keySet_ = !key.empty();
}

void SimulatedAdNetwork::SetUserId(const std::string& userId) {
    userId_ = userId;
}

void SimulatedAdNetwork::Initialize() {
    // Without a key a real service never comes up; neither does this one.
    if (!keySet_) return;
    AdEvent e;
    e.kind = AdEventKind::Initialized;
    e.configuration.countryCode = "US";
    // initialized_ stays false until Pump delivers this event, by default after 0.3 seconds of
    // pumped time.
    Queue(settings_.initLatency, std::move(e), Pending::Effect::Initialize);
}

// A negative delay counts as zero. The sequence number keeps events with equal due times in the
// order they were queued, which the callers rely on.
void SimulatedAdNetwork::Queue(double delay, AdEvent event, Pending::Effect effect) {
    pending_.push_back({now_ + std::max(0.0, delay), sequence_++, std::move(event), effect});
}

void SimulatedAdNetwork::LoadInterstitial(const std::string& unit) {
    Load(AdFormat::Interstitial, unit);
}
void SimulatedAdNetwork::LoadRewardedAd(const std::string& unit) {
    Load(AdFormat::Rewarded, unit);
}

// A request that gets past the guard queues one event, loaded or load-failed, and the unit stays
// Loading until Deliver applies that event's effect.
void SimulatedAdNetwork::Load(AdFormat format, const std::string& unit) {
    Unit& u = units_[unit];
    if (u.state != UnitState::Idle && u.format == format) return;  // loading or loaded already
    u.format = format;
    u.state = UnitState::Loading;

    AdEvent e;
    // The event starts out as a failure, which fail completes and copies into the queue; the Fill
    // case changes the kind.
    e.kind = Kind(format, AdEventKind::InterstitialLoadFailed, AdEventKind::RewardedLoadFailed);
    e.adUnitId = unit;
    auto fail = [&](AdErrorCode code, std::string message, double delay) {
        e.errorCode = static_cast<int>(code);
        e.error = {code, std::move(message), {}};
        Queue(delay, e, Pending::Effect::LoadFailed);
    };
    // Drawn before the checks, so even a load that fails at once takes one number from the
    // generator.
    double latency = Uniform(settings_.loadLatencyMin, settings_.loadLatencyMax);
    if (!initialized_) return fail(AdErrorCode::Unspecified, "the service is not initialised", 0);
    if (!ValidUnitId(unit))
        return fail(AdErrorCode::InvalidAdUnitId, "no ad unit with this identifier", 0);
    if (Device::InternetReachability() == Device::Reachability::NotReachable)
        return fail(AdErrorCode::NoNetwork, "no network connection", latency);

    AdLoadOutcome outcome;
    // Reached only after the checks, so a load that fails offline does not use up a scripted
    // outcome. A scripted outcome also skips the fill-rate draw.
    auto& script = scriptedLoads_[Index(format)];
    if (!script.empty()) {
        outcome = script.front();
        script.pop_front();
    } else {
        outcome = Uniform(0, 1) < settings_.fillRate ? AdLoadOutcome::Fill : AdLoadOutcome::NoFill;
    }
    switch (outcome) {
        case AdLoadOutcome::Fill: {
            e.kind = Kind(format, AdEventKind::InterstitialLoaded, AdEventKind::RewardedLoaded);
            // Drawn anew for each filled ad. Deliver copies the name into the unit, and Show
            // reports and pays under it.
            std::string network = kNetworks[Next() % std::size(kNetworks)];
            e.info = InfoFor(format, unit, network, 0);
            Queue(latency, std::move(e), Pending::Effect::LoadFilled);
            return;
        }
        case AdLoadOutcome::NoFill:
            return fail(AdErrorCode::NoFill, "no ad to show", latency);
        case AdLoadOutcome::NetworkError:
            return fail(AdErrorCode::NetworkError, "the ad server could not be reached", latency);
        // With the default maximum of 1.5 seconds, a timeout is reported after 6.
        case AdLoadOutcome::Timeout:
            return fail(AdErrorCode::NetworkTimeout, "the ad request timed out",
                        settings_.loadLatencyMax * 4);
    }
}

bool SimulatedAdNetwork::IsInterstitialReady(const std::string& unit) const {
    auto it = units_.find(unit);
    return it != units_.end() && it->second.format == AdFormat::Interstitial &&
           it->second.state == UnitState::Ready;
}

bool SimulatedAdNetwork::IsRewardedAdReady(const std::string& unit) const {
    auto it = units_.find(unit);
    return it != units_.end() && it->second.format == AdFormat::Rewarded &&
           it->second.state == UnitState::Ready;
}

void SimulatedAdNetwork::ShowInterstitial(const std::string& unit) {
    Show(AdFormat::Interstitial, unit);
}
void SimulatedAdNetwork::ShowRewardedAd(const std::string& unit) {
    Show(AdFormat::Rewarded, unit);
}

// A refusal is reported as a display-failed event at a later Pump. The first two checks leave the
// unit as it was, so an ad refused because another is on screen can still be shown afterwards.
void SimulatedAdNetwork::Show(AdFormat format, const std::string& unit) {
    AdEvent failed;
    failed.kind =
        Kind(format, AdEventKind::InterstitialDisplayFailed, AdEventKind::RewardedDisplayFailed);
    failed.adUnitId = unit;
    auto fail = [&](AdErrorCode code, std::string message) {
        failed.errorCode = static_cast<int>(code);
        failed.error = {code, std::move(message), {}};
        Queue(0, failed);
    };
    if (shown_) return fail(AdErrorCode::FullscreenAdAlreadyShowing, "another ad is on screen");
    auto it = units_.find(unit);
    if (it == units_.end() || it->second.format != format || it->second.state != UnitState::Ready)
        return fail(AdErrorCode::FullscreenAdNotReady, "no loaded ad for this unit");

    Unit& u = it->second;
    // Set before the outcome is chosen, so an ad that then fails to display is spent too and has
    // to be loaded again.
    u.state = UnitState::Idle;  // a shown ad is spent: the game loads the next one
    failed.info = InfoFor(format, unit, u.network, 0);

    // A scripted show takes no number from the generator here. The -1 means no closing time was
    // given.
    ScriptedShow plan{AdShowOutcome::Complete, -1};
    auto& script = scriptedShows_[Index(format)];
    if (!script.empty()) {
        plan = script.front();
        script.pop_front();
    } else if (Uniform(0, 1) < settings_.displayFailRate) {
        plan.outcome = AdShowOutcome::DisplayFailed;
    }
    if (plan.outcome == AdShowOutcome::DisplayFailed)
        return fail(AdErrorCode::AdDisplayFailed, "the ad could not be displayed");

    double duration =
        format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    // An early close is planned below the full duration: for a 15 second rewarded ad the default
    // is 7.5 seconds, and a scripted 20 becomes 14.985.
    double closeAt = duration;
    if (plan.outcome == AdShowOutcome::ClosedEarly)
        closeAt =
            plan.closeAfter >= 0 ? std::min(plan.closeAfter, duration * 0.999) : duration * 0.5;
    shown_ = ShownAd{format, unit, 0, duration, closeAt};
    // Kept apart from the unit, whose network can change if another ad loads for it while this one
    // is on screen.
    shownNetwork_ = u.network;

    AdEvent displayed;
    displayed.kind =
        Kind(format, AdEventKind::InterstitialDisplayed, AdEventKind::RewardedDisplayed);
    displayed.adUnitId = unit;
    displayed.info = InfoFor(format, unit, u.network, 0);
    // Queued ahead of the revenue report with the same due time, so handlers hear of the display
    // first.
    Queue(0, std::move(displayed));
    QueueRevenue(format, unit, u.network);
}

// The totals change at once while the event waits for Pump, so impressions() and revenue() can run
// ahead of what handlers have heard.
void SimulatedAdNetwork::QueueRevenue(AdFormat format, const std::string& unit,
                                      const std::string& network) {
    double paid = Uniform(kRevenueMin[Index(format)], kRevenueMax[Index(format)]);
    ++impressions_[Index(format)];
    revenue_[Index(format)] += paid;
    AdEvent e;
    switch (format) {
        case AdFormat::Interstitial:
            e.kind = AdEventKind::InterstitialRevenuePaid;
            break;
        case AdFormat::Rewarded:
            e.kind = AdEventKind::RewardedRevenuePaid;
            break;
        case AdFormat::Banner:
            e.kind = AdEventKind::BannerRevenuePaid;
            break;
        case AdFormat::MRec:
            e.kind = AdEventKind::MRecRevenuePaid;
            break;
    }
    e.adUnitId = unit;
    e.info = InfoFor(format, unit, network, paid);
    Queue(0, std::move(e));
}

void SimulatedAdNetwork::CloseShownAd() {
    if (!shown_) return;
    // A 15 second rewarded ad closed at 14.9 earns nothing but still reports that it was hidden.
    Finish(shown_->elapsed >= shown_->duration);
}

// Needs shown_ to be set, which both callers check. The ad is copied out first because the reset
// destroys it.
void SimulatedAdNetwork::Finish(bool earned) {
    ShownAd ad = *shown_;
    shown_.reset();
    AdInfo info = InfoFor(ad.format, ad.unit, shownNetwork_, 0);
    if (ad.format == AdFormat::Rewarded && earned) {
        AdEvent reward;
        reward.kind = AdEventKind::RewardedReceivedReward;
        reward.adUnitId = ad.unit;
        reward.reward = {"coins", 1};
        reward.info = info;
        // Goes in before the hidden event, so the reward has been announced by the time handlers
        // hear of the close.
        Queue(0, std::move(reward));
    }
    AdEvent hidden;
    hidden.kind = Kind(ad.format, AdEventKind::InterstitialHidden, AdEventKind::RewardedHidden);
    hidden.adUnitId = ad.unit;
    hidden.info = info;
    Queue(0, std::move(hidden));
}

// Calling this again for a known unit moves the banner and loads it anew, keeping its color and
// visibility.
void SimulatedAdNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
    Banner& b = banners_[unit];
    b.position = position;
    AdEvent e;
    e.adUnitId = unit;
    const bool offline = Device::InternetReachability() == Device::Reachability::NotReachable;
    if (!initialized_ || !ValidUnitId(unit) || offline) {
        e.kind = AdEventKind::BannerLoadFailed;
        // The first cause that applies is reported: a bad identifier before initialisation gives
        // Unspecified.
        AdErrorCode code = !initialized_        ? AdErrorCode::Unspecified
                           : !ValidUnitId(unit) ? AdErrorCode::InvalidAdUnitId
                                                : AdErrorCode::NoNetwork;
        b.loaded = false;
        e.errorCode = static_cast<int>(code);
        e.error = {code, "the banner could not load", {}};
        Queue(0, std::move(e));
        return;
    }
    // Set at once while the loaded event waits out its latency, so ShowBanner already works when
    // this call returns.
    b.loaded = true;
    e.kind = AdEventKind::BannerLoaded;
    e.info = InfoFor(AdFormat::Banner, unit, kNetworks[0], 0);
    Queue(Uniform(settings_.loadLatencyMin, settings_.loadLatencyMax), std::move(e));
}

void SimulatedAdNetwork::SetBannerExtraParameter(const std::string&, const std::string&,
                                                 const std::string&) {
    // Layout hints for a real banner view; the placeholder has one size.
}

// A color for a unit without a banner is dropped, so CreateBanner must come first.
void SimulatedAdNetwork::SetBannerBackgroundColor(const std::string& unit, Color color) {
    if (auto it = banners_.find(unit); it != banners_.end()) it->second.background = color;
}

void SimulatedAdNetwork::ShowBanner(const std::string& unit) {
    auto it = banners_.find(unit);
    // Ignoring a banner that is already visible keeps repeated calls from paying again or
    // restarting the refresh clock.
    if (it == banners_.end() || !it->second.loaded || it->second.visible) return;
    it->second.visible = true;
    it->second.sinceImpression = 0;
    QueueRevenue(AdFormat::Banner, unit, kNetworks[0]);
}

// A hidden banner stops aging in Pump; the next ShowBanner starts from zero with a new impression.
void SimulatedAdNetwork::HideBanner(const std::string& unit) {
    if (auto it = banners_.find(unit); it != banners_.end()) it->second.visible = false;
}

// The pointer stays good as other banners are added: map nodes do not move, and entries are never
// erased.
const SimulatedAdNetwork::Banner* SimulatedAdNetwork::banner(const std::string& unit) const {
    auto it = banners_.find(unit);
    return it == banners_.end() ? nullptr : &it->second;
}

// Real ids start at 1, so the 0 returned for an empty handler matches no subscription.
AdSubscription SimulatedAdNetwork::Subscribe(AdEventKind kind, AdEventForm form,
                                             AdEventHandler handler) {
    if (!handler) return 0;
    AdSubscription id = nextSubscription_++;
    handlers_.push_back({id, kind, form, std::move(handler)});
    return id;
}

void SimulatedAdNetwork::Unsubscribe(AdSubscription id) {
    for (auto& h : handlers_)
        if (h.id == id) h.handler = nullptr;  // removed after delivery, never mid-walk
}

void SimulatedAdNetwork::ScriptLoad(AdFormat format, AdLoadOutcome outcome) {
    scriptedLoads_[Index(format)].push_back(outcome);
}

void SimulatedAdNetwork::ScriptShow(AdFormat format, AdShowOutcome outcome, double closeAfter) {
    scriptedShows_[Index(format)].push_back({outcome, closeAfter});
}

AdInfo SimulatedAdNetwork::InfoFor(AdFormat format, const std::string& unit,
                                   const std::string& network, double revenue) const {
    return {unit, AdFormatName(format), network, {}, revenue};
}

// Aging comes before delivery, so a reward or revenue report queued by the steps above the
// delivery goes out in this same call. Negative deltas count as zero, so time never runs
// backwards.
void SimulatedAdNetwork::Pump(double unscaledDelta) {
    now_ += std::max(0.0, unscaledDelta);
    if (shown_) {
        shown_->elapsed += std::max(0.0, unscaledDelta);
        if (settings_.autoClose && shown_->elapsed >= shown_->closeAt)
            Finish(shown_->elapsed >= shown_->duration);
    }
    for (auto& [unit, b] : banners_) {
        if (!b.visible) continue;
        b.sinceImpression += std::max(0.0, unscaledDelta);
        if (settings_.bannerRefreshSeconds > 0 &&
            b.sinceImpression >= settings_.bannerRefreshSeconds) {
            // Restarting from zero allows one refresh per pump: a 70 second step with a 30 second
            // interval pays once. Offline, the next try comes a full interval later.
            b.sinceImpression = 0;
            // Without a network the banner keeps its last picture: nothing
            // new is fetched, so nothing is seen or paid.
            if (Device::InternetReachability() != Device::Reachability::NotReachable)
                QueueRevenue(AdFormat::Banner, unit, kNetworks[0]);
        }
    }

    // Only what was queued before this pump and has come due: events caused
    // by the handlers below wait for the next frame.
    uint64_t horizon = sequence_;
    // Due events are moved to their own list because handlers may queue more during delivery,
    // which would disturb a walk over pending_.
    std::vector<Pending> due;
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].due <= now_ && pending_[i].sequence < horizon) {
            due.push_back(std::move(pending_[i]));
            // Erasing moves the next entry into slot i, so the index advances only when an entry
            // stays.
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Latencies differ, so queue order is not time order: an event due at 1.2 seconds may have
    // been queued before one due at 0.6.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (const Pending& p : due) Deliver(p);
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const Handler& h) { return !h.handler; }),
                    handlers_.end());
}

// Since the effect comes first, a loaded handler finds the unit Ready and can show it, and a
// load-failed handler finds it Idle and can load again from inside the callback.
void SimulatedAdNetwork::Deliver(const Pending& p) {
    switch (p.effect) {
        case Pending::Effect::Initialize:
            initialized_ = true;
            break;
        case Pending::Effect::LoadFilled: {
            Unit& u = units_[p.event.adUnitId];
            u.state = UnitState::Ready;
            u.network = p.event.info.networkName;
            break;
        }
        case Pending::Effect::LoadFailed:
            units_[p.event.adUnitId].state = UnitState::Idle;
            break;
        case Pending::Effect::None:
            break;
    }
    // The compact form leaves out the error record and, except for revenue, the ad info; errorCode
    // still tells why something failed.
    AdEvent compact;
    compact.kind = p.event.kind;
    compact.adUnitId = p.event.adUnitId;
    compact.errorCode = p.event.errorCode;
    compact.reward = p.event.reward;
    compact.configuration = p.event.configuration;
    // Revenue reports carry their ad-info record in both forms.
    switch (p.event.kind) {
        case AdEventKind::InterstitialRevenuePaid:
        case AdEventKind::RewardedRevenuePaid:
        case AdEventKind::BannerRevenuePaid:
        case AdEventKind::MRecRevenuePaid:
            compact.info = p.event.info;
            break;
        default:
            break;
    }
    // Handlers subscribed while delivering hear the next event, not this one.
    size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
        // Checked at each handler's turn, so one unsubscribed by an earlier handler is skipped for
        // this same event.
        if (handlers_[i].kind != p.event.kind || !handlers_[i].handler) continue;
        AdEventHandler h = handlers_[i].handler;  // the list may grow inside
        h(handlers_[i].form == AdEventForm::Detailed ? p.event : compact);
    }
}

}  // namespace zapper
