#pragma once
// engine::Material: named shader properties (colours, floats, textures) that renderers, UI
// graphics and the sky use. "_Color" is the main colour and "_MainTex" the main texture.
// Main thread only.
#include <map>
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/rendering/texture.h"

namespace engine {

class Material : public Object {
public:
    static std::shared_ptr<Material> Create(const std::string& name, const std::string& shader = "Standard");
    // A separate copy with the same name, shader and properties.
    std::shared_ptr<Material> Clone() const;

    std::string shader;

    Color color() const { return GetColor("_Color"); }
    void set_color(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    void SetColor(const std::string& property, Color c) { colors_[property] = c; }
    // A property never set reads as clear (0, 0, 0, 0), 0 and null.
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    float GetFloat(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> t) { textures_[property] = std::move(t); }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    // Whether the property was set, of any kind.
    bool HasProperty(const std::string& property) const;

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
