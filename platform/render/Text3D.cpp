#include "platform/render/Text3D.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Text3D, [](FieldList<Text3D>& f) {
    f.Field("text", &Text3D::text);
    f.Field("color", &Text3D::color);
    f.Field("size", &Text3D::size);
});

}  // namespace zapper
