#include "player/SkyBox.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace zapper {

void SkyBox::Describe(FieldList<SkyBox>& f) {
    f.Field("spinSpeed", &SkyBox::spinSpeed);
}

ZAPPER_DEFINE_COMPONENT(SkyBox, &SkyBox::Describe);

void SkyBox::Update() {
    // About world up through the object's own position: the position stays.
    Transform& t = transform();
    t.SetRotation(Quaternion::AngleAxis(spinSpeed * Time::deltaTime(), Vector3::up()) *
                  t.rotation());
}

}  // namespace zapper
