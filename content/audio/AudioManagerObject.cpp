/*
 * Creates the audio manager's object and fills in by hand the pointers and clips its component
 * works with. Order matters in the middle: the mixers are set up first, because two of the four
 * sources are routed through them as they are created. The clips come last, looked up in the audio
 * system of the scene's world under keys made from a folder and the manager's field name. Nothing
 * is played here; the manager only receives what it needs to play later.
 */
#include "content/audio/AudioManagerObject.h"

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/audio/AudioManager.h"
#include "framework/playstate/AppServices.h"

namespace Quarn::Content {

namespace {

// Each source sits on its own child object, so it goes with the manager's object in the hierarchy.
// A null mixer leaves the source without one. The caller keeps the address of the returned
// component, not a copy.
Engine::AudioSource& AddSource(Engine::Scene& scene, Engine::SceneObject& parent, const char* name,
                               Engine::AudioMixer* mixer) {
    Engine::SceneObject& object = scene.CreateObject(name, &parent);
    auto& source = object.AddComponent<Engine::AudioSource>();
    source.SetMixer(mixer);
    return source;
}

// Both parameters are exposed under the same names on each mixer, with 1.0 as the starting value,
// so code that sets them can treat the two mixers alike. The mixer belongs to the audio system and
// the manager holds only a pointer to it.
Engine::AudioMixer& PitchMixer(Engine::AudioSystem& audio, const char* name) {
    Engine::AudioMixer& mixer = audio.Mixer(name);
    mixer.ExposeParameter("Pitch", 1.0f, Engine::AudioMixer::Effect::Pitch);
    mixer.ExposeParameter("PitchShifter", 1.0f, Engine::AudioMixer::Effect::PitchShift);
    return mixer;
}

}  // namespace

Engine::SceneObject& BuildAudioManager(Engine::Scene& scene, const Main::AppServices& services) {
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(scene.GetWorld());
    Engine::SceneObject& root = scene.CreateObject("AudioManager");
    auto& manager = root.AddComponent<Audio::AudioManager>();
    manager.preferences = services.preferences;

    // The mixer pointers are stored before the sources are made because AddSource reads them back
    // from the manager below; in the other order those sources would not get their mixers.
    manager.oneShotAudioMixer = &PitchMixer(audio, "OneShot");
    manager.pitchShotAudioMixer = &PitchMixer(audio, "PitchShot");
    // This source and the music get no mixer, so a pitch change on either mixer does not reach
    // them.
    manager.nonTimeScaleOneShotAudio = &AddSource(scene, root, "NonTimeScaleOneShot", nullptr);
    manager.bgmAudioSource = &AddSource(scene, root, "BGM", nullptr);
    manager.pitchShotAudioSource =
        &AddSource(scene, root, "PitchShot", manager.pitchShotAudioMixer);
    manager.oneShotAudioSource = &AddSource(scene, root, "OneShot", manager.oneShotAudioMixer);

    // Eleven long tracks, of which a session plays one or two: each is decoded when it first
    // plays, so the app's start does not wait for them.
    auto music = [&audio](const char* field) {
        return audio.GetClip(std::string("music/") + field,
                             Engine::AudioSystem::Decode::OnFirstPlay);
    };
    // Passes no decode mode, so effects follow GetClip's default where music asks to wait for its
    // first play. The name arrowHit becomes the key sfx/arrowHit.
    auto sfx = [&audio](const char* field) { return audio.GetClip(std::string("sfx/") + field); };
    // Each field name is repeated as text, and the compiler does not compare the two. Renaming a
    // field leaves its key as it was, and a misspelt key asks for a different clip.
    manager.ingameBGM_Normal = music("ingameBGM_Normal");
    manager.ingameBGM_Hard = music("ingameBGM_Hard");
    manager.ingameBGM_Hell = music("ingameBGM_Hell");
    manager.ingameBGM_C4 = music("ingameBGM_C4");
    manager.ingameBGM_C5 = music("ingameBGM_C5");
    manager.ingameBGM_C6 = music("ingameBGM_C6");
    manager.ingameBGM_C7 = music("ingameBGM_C7");
    manager.ingameBGM_C8 = music("ingameBGM_C8");
    manager.ingameBGM_C9 = music("ingameBGM_C9");
    manager.ingameBGM_C10 = music("ingameBGM_C10");
    manager.lobbyBGM = music("lobbyBGM");

    manager.broFireAttack = sfx("broFireAttack");
    manager.broAimSound = sfx("broAimSound");
    // The one clip the data folder has: the interface click.
    manager.btnClickSound = audio.GetClip("blip");
    manager.btnCloseSound = sfx("btnCloseSound");
    manager.btnSelectSound = sfx("btnSelectSound");
    manager.btnMoneySound = sfx("btnMoneySound");
    manager.enterGame = sfx("enterGame");
    manager.shootArrow = sfx("shootArrow");
    manager.enemyDeath = sfx("enemyDeath");
    manager.getBuff = sfx("getBuff");
    manager.getFlagBuff = sfx("getFlagBuff");
    manager.arrowHit = sfx("arrowHit");
    manager.swordHit = sfx("swordHit");
    manager.heroHurt = sfx("heroHurt");
    manager.gameOver = sfx("gameOver");
    manager.victory = sfx("victory");
    manager.arrowThunder = sfx("arrowThunder");
    manager.swordThunder = sfx("swordThunder");
    manager.selectWeapon = sfx("selectWeapon");
    manager.selectScroll = sfx("selectScroll");
    manager.meetBoss = sfx("meetBoss");
    manager.chooseNode = sfx("chooseNode");
    manager.angel = sfx("angel");
    manager.merchant = sfx("merchant");
    manager.blackSmith = sfx("blackSmith");
    manager.devil = sfx("devil");
    manager.randomScrollGet = sfx("randomScrollGet");
    return root;
}

}  // namespace Quarn::Content
