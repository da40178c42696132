#pragma once
// The credits presentation player: entries of images and texts moving along named trajectories, read from
// a script ("gamedata:Credits/credits.ini"). Created by the game object for the credits screen.
// Main thread only.
#include "qorv/util/a_vector2.h"

#include <string>

namespace UC {
class Camera;
}

class UCServer {
public:
    // Loads the script (its resources load at once with whatever the caller queued before); the camera is
    // optional and not owned.
    explicit UCServer(const std::wstring& scriptPath, UC::Camera* camera = nullptr);
    UCServer(const UCServer&) = delete;
    UCServer& operator=(const UCServer&) = delete;
    ~UCServer();

    // Starts the presentation from its beginning.
    void Restart();
    // True when every element has finished.
    bool Update(float dt);
    // Draws the presentation shifted by the origin.
    void Draw(const Qorv::aVector2& origin);
};
