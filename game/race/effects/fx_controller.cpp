/*
 * Shows coin gains by cycling through a fixed set of scene objects. Init takes the ring's length
 * from _fxGains and resets the cursor; Emit uses the cursor as one shared index into four parallel
 * arrays, then advances it. OnValidate derives three of those arrays from the fourth.
 */
#include "game/race/effects/fx_controller.h"

#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/text.h"

namespace Quorim {

void FxController::Init() {
    instance_ = this;
    // A snapshot: Emit keeps to this length until Init runs again, even if _fxGains changes size.
    _count = static_cast<int>(_fxGains.size());
    _currentFxCoinGain = 0;
}

void FxController::Emit(int gain, float size, engine::Color color, engine::Vector3 position) {
    if (_count <= 0) return;
    if (_currentFxCoinGain < 0 || _currentFxCoinGain >= _count) _currentFxCoinGain = 0;
    const int k = _currentFxCoinGain;
    // Each part is looked up on its own, so a missing text or particle system costs that part and
    // the rest still plays.
    if (engine::Text* text = At(_textFxGains, k); engine::Object::IsAlive(text)) {
        text->text = "+" + std::to_string(gain);
        text->color = color;
    }
    if (engine::ParticleSystem* p = At(_fxGainParticle, k); engine::Object::IsAlive(p)) p->main.startColor = color;
    if (engine::ParticleSystem* w = At(_fxGainWave, k); engine::Object::IsAlive(w)) w->main.startColor = color;
    if (engine::GameObject* fx = At(_fxGains, k); engine::Object::IsAlive(fx)) {
        fx->transform()->set_position(position);
        fx->transform()->set_localScale(engine::Vector3(size, size, size));
        // Off and on again restarts the effect.
        fx->SetActive(false);
        fx->SetActive(true);
    }
    // With 3 effects the cursor runs 0, 1, 2, 0, so a fourth quick gain restarts the first effect.
    _currentFxCoinGain = k + 1 >= _count ? 0 : k + 1;
}

void FxController::OnValidate() {
    _fxGainParticle.clear();
    _fxGainWave.clear();
    _textFxGains.clear();
    for (engine::GameObject* fx : _fxGains) {
        engine::ParticleSystem* particle = nullptr;
        engine::ParticleSystem* wave = nullptr;
        engine::Text* text = nullptr;
        if (engine::Object::IsAlive(fx)) {
            text = fx->GetComponentInChildren<engine::Text>(true);
            if (engine::Transform* c1 = fx->transform()->GetChild(1)) particle = c1->gameObject()->GetComponent<engine::ParticleSystem>();
            if (engine::Transform* c2 = fx->transform()->GetChild(2)) wave = c2->gameObject()->GetComponent<engine::ParticleSystem>();
        }
        // Null is pushed for a missing part too, which keeps index k meaning _fxGains[k] in every
        // array.
        _fxGainParticle.push_back(particle);
        _fxGainWave.push_back(wave);
        _textFxGains.push_back(text);
    }
}

}  // namespace Quorim
