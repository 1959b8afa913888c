#pragma once
#include "image/IEncodeSetting.h"
#include "thread/Pooled.h"
#include "thread/PooledBy.h"

namespace s::image {

// What the formats' encode settings classes share: the pool of the format's
// own class (Derived), new instances from it, and the step that hands a
// freshly encoded codec object on or gives it back.
template <class Derived>
class EncodeSettingOf : public IEncodeSetting, public s::thread::PooledBy<Derived> {
public:
    s::base::IObject* newInstance() const override { return Derived::take(); }

protected:
    // A new Codec from its pool, passed to encode(Codec&): the caller's when
    // that succeeds; else it goes back to its pool and the answer is null.
    template <class Codec, class Encode>
    static IEncodedImage* encodedBy(Encode encode)
    {
        s::thread::Pooled<Codec> codec(Codec::take());
        if (!encode(*codec))
            return nullptr;
        return codec.take();
    }
};

}  // namespace s::image
