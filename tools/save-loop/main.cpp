// Saves the game in a loop until it is killed. The data hub's crash test kills it with
// SIGKILL at random moments and checks that the file left behind loads.
//
// Usage: save_loop <data dir> <resource dir>
// Reports on stdout, one unbuffered line each: "L <gold>" once the save is loaded, then
// "B" before and "E" after every save; each save adds 1 gold and changes the record's
// length, so the test can tell which save the file holds.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "foundation/data/DataManager.h"
#include "race/world/AIGameLevel.h"

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    (void)!::write(STDOUT_FILENO, text.data(), text.size());  // one write: a line is never split
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_loop <data dir> <resource dir>\n");
        return 2;
    }
    engine::Application::SetPersistentDataPath(argv[1]);
    engine::Resources::SetRoots({argv[2]});

    engine::Engine engine;
    engine::GameObject::Create("AIGameLevel")->AddComponent<AIGameLevel>()->aiDiffRandomList = {-2, 0, 4, 8};
    DataManager* hub = engine::GameObject::Create("Data")->AddComponent<DataManager>();
    engine::SequenceHandle load = hub->StartSequence(hub->DOLoad());
    while (!load.IsDone()) engine.RunFrame(1.0f / 60.0f);
    Say("L " + std::to_string(hub->_gameData.goldCollected));

    for (unsigned i = 0;; ++i) {
        hub->_gameData.goldCollected += 1;
        hub->_gameData.eventPlayerName.assign(i % 300, 'x');
        hub->GetAISpeedRandomValue();
        Say("B");
        hub->Save();
        Say("E");
    }
}
