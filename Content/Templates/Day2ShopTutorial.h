#pragma once

namespace Engine {
class GameObject;
class IResources;
} // namespace Engine
namespace Runtime::Tutorial { class Day2ShopTutorialQuestDirector; }

namespace Content {

inline constexpr const char* Day2ShopTutorialDirectorName = "Day2ShopTutorialQuestDirector";

// The day-two director under the tutorial's runtime object: the quest after day one, its
// three steps, the pea-shooter seed and frost culture and the cross of the two. A content
// problem (an asset that fails to load) is logged and leaves that reference unset.
Runtime::Tutorial::Day2ShopTutorialQuestDirector& AddDay2ShopTutorialDirector(Engine::GameObject& parent,
                                                                              Engine::IResources& resources);

} // namespace Content
