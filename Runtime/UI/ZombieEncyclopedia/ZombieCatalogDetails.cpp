/*
 * Turns a catalogue entry into the texts and pictures of the details pane. From begins with the
 * struct's defaults, which are the undiscovered look, and replaces them once the entry proves
 * discovered and its template holds a zombie.
 */
#include "Runtime/UI/ZombieEncyclopedia/ZombieCatalogDetails.h"

#include <cmath>
#include <cstdio>

#include "Engine/Scene/Template.h"
#include "Engine/UI/Sprite.h"
#include "Runtime/Enemy/Encyclopedia/ZombieCatalogConfig.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Localization/TextFormat.h"

namespace Runtime::UI::ZombieEncyclopedia {

std::string ZombieCatalogDetails::Number(float value) {
    // Infinity and NaN have no readable digits, so they show as unknown.
    if (!std::isfinite(value)) return Unknown;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    std::string text = buffer;
    // Drop the zeros "0.##" would not show, then the point itself.
    const std::size_t point = text.find('.');
    // "12.50" loses one zero and becomes "12,5"; "3.00" loses both zeros and the point and becomes
    // "3". The loop stops at the point, so "100.00" keeps the zeros of 100.
    if (point != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.')
            text.pop_back();
        else
            text[point] = ',';
    }
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    if (text == "-0") text = "0";
    return text;
}

ZombieCatalogDetails ZombieCatalogDetails::From(const Enemy::Encyclopedia::ZombieCatalogEntry* entry, bool discovered) {
    ZombieCatalogDetails details;
    if (!entry || !discovered || !entry->Template) return details;
    // Read from the template's prototype, so no zombie has to be spawned to show its stats.
    const auto* zombie = entry->Template->PrototypeComponent<Enemy::Simple::SimpleEnemy>();
    if (!zombie) return details;
    details.Known = true;
    details.Name = entry->DisplayName;
    details.Feature = entry->Feature;
    details.Note = entry->Note;
    details.Illustration = entry->Illustration;
    details.NotePaper = entry->NotePaper;
    details.NoteTint = entry->NoteTint;
    details.NoteInk = entry->NoteInk;
    details.NoteAngle = entry->NoteAngle;
    details.Health = Localization::TextFormat::Of("{0} HP", Number(zombie->MaxHealth));
    details.Damage = Number(zombie->PlantAttackDamage);
    details.Speed = Localization::TextFormat::Of("{0} м/с", Number(zombie->EffectiveMoveSpeed()));
    const float interval = zombie->EffectivePlantAttackInterval();
    // The tempo decides, not the interval: at a tempo of zero or below, the no-attack text is
    // shown whatever the interval is.
    details.Interval =
        zombie->EffectiveAttackTempo() > 0.0f ? Localization::TextFormat::Of("{0} с", Number(interval)) : NoAttack;
    return details;
}

} // namespace Runtime::UI::ZombieEncyclopedia
