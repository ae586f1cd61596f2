#pragma once
// FxController: a ring of coin-gain effects. Each Emit takes the next effect object, writes
// "+<gain>" in the given colour, colours its particle and wave systems, places and scales it and
// restarts it (off, then on); after the last object it starts again with the first.
// Without effect objects Emit does nothing. Main thread only.
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

namespace Quorim {

class FxController : public engine::Behaviour {
public:
    static FxController* Instance() { return instance_.Get(); }

    void Init();
    // The scene's effects ring starts with the scene.
    void Awake() override { Init(); }
    void Emit(int gain, float size, engine::Color color, engine::Vector3 position);
    // Editor validation: rebuilds the three arrays from the effect objects (the first text among
    // each object's children, the particle systems on its children 1 and 2).
    void OnValidate();

    int GetCount() const { return _count; }
    int GetCurrentFxCoinGain() const { return _currentFxCoinGain; }

    // Editor data.
    std::vector<engine::GameObject*> _fxGains;
    std::vector<engine::ParticleSystem*> _fxGainParticle;
    std::vector<engine::ParticleSystem*> _fxGainWave;
    std::vector<engine::Text*> _textFxGains;

private:
    template <class T> static T* At(const std::vector<T*>& list, int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
    }

    static inline engine::Ref<FxController> instance_;
    int _count = 0;
    int _currentFxCoinGain = 0;
};

}  // namespace Quorim
