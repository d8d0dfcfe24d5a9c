/*
 * Swaps the two pictures of the toggle and hands the matching mute state to the registered
 * AudioManager. The pictures change even when no AudioManager is registered.
 */
#include "ui/OnOffUIBtn.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ButtonHandlers.h"
#include "ui/AudioManager.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(OnOffUIBtn, [](FieldList<OnOffUIBtn>& f) {
    f.Field("btnOn", &OnOffUIBtn::btnOn);
    f.Field("btnOff", &OnOffUIBtn::btnOff);
});
ZAPPER_BUTTON_HANDLER(OnOffUIBtn, TurnOn);
ZAPPER_BUTTON_HANDLER(OnOffUIBtn, TurnOff);
ZAPPER_BUTTON_HANDLER(OnOffUIBtn, TurnOnVibrat);
ZAPPER_BUTTON_HANDLER(OnOffUIBtn, TurnOffVibrat);

namespace {
// A picture that is unset or already destroyed is skipped, so a toggle with only one picture still
// works.
void Show(const Ref<GameObject>& picture, bool shown) {
    if (GameObject* o = picture.Get()) o->SetActive(shown);
}
}  // namespace

void OnOffUIBtn::TurnOn() {
    Show(btnOn, true);
    Show(btnOff, false);
    // The argument says whether to mute, the reverse of the button's name: on passes false, off
    // passes true.
    if (AudioManager* audio = AudioManager::intance.Get()) audio->OnOffAllSound(false);
}

void OnOffUIBtn::TurnOff() {
    Show(btnOff, true);
    Show(btnOn, false);
    if (AudioManager* audio = AudioManager::intance.Get()) audio->OnOffAllSound(true);
}

}  // namespace zapper
