/*
 * Tells an engine's snapshot registry how to treat each component type that the match, the
 * front-end screens and the platform's picture code put on objects. Every type is entered through
 * one of two calls: copied for nearly all of them, fixed for the two whose state belongs to the
 * watcher or to a live link. It works on types alone and touches no scene or object, so it needs
 * no match to be built first.
 */
#include "scenes/MatchSnapshots.h"

#include "ads/AdsManagerMoj.h"
#include "frontend/Animacjamenu.h"
#include "frontend/Menu2.h"
#include "frontend/MenuEnd.h"
#include "frontend/MenuStart.h"
#include "frontend/MenustartScreenSize.h"
#include "frontend/NavigationButtons.h"
#include "frontend/OnClickUp.h"
#include "frontend/OnlineMenu.h"
#include "frontend/OptionsMenu.h"
#include "frontend/QuitPrompt.h"
#include "frontend/ReplaySeekBar.h"
#include "frontend/ReplayWatchButtons.h"
#include "frontend/ReplaysMenu.h"
#include "frontend/SelectTeamControls.h"
#include "frontend/film.h"
#include "goalkeepers/GoalKeeper.h"
#include "goalkeepers/GoalKeeperJumper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "match/GlobalControl.h"
#include "match/Goal.h"
#include "match/OnlineMatchHUD.h"
#include "match/PauseResumeHUD.h"
#include "match/PitchMarkers.h"
#include "match/RotateSelector.h"
#include "match/ScoreHUD.h"
#include "match/ScorerTimeHUD.h"
#include "match/TeamShield.h"
#include "match/globalnyzmieniacz.h"
#include "platform/animation/Skeleton.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "players/Player.h"
#include "presentation/CameraMovement.h"
#include "presentation/Camerawork.h"
#include "presentation/ControlWidgets.h"
#include "presentation/Gol.h"
#include "presentation/InsetWhileShown.h"
#include "presentation/KickOffSides.h"
#include "presentation/LevelHorizon.h"
#include "presentation/MaterialSound.h"
#include "presentation/MyCamera.h"
#include "presentation/NetRipple.h"
#include "presentation/Nitroactive.h"
#include "presentation/PauseSign.h"
#include "presentation/Progress.h"
#include "presentation/ProgressBarBehaviour.h"
#include "presentation/ScreenCapturing.h"
#include "presentation/Shadow.h"
#include "presentation/SkidMarkFade.h"
#include "presentation/Slizg.h"
#include "presentation/SpringCollider.h"
#include "presentation/TouchAsButtons.h"
#include "stadium/MeshScroll.h"
#include "stadium/OBRACAJILKE.h"
#include "stadium/OBRACAJILKE1.h"
#include "stadium/Scroll.h"
#include "stadium/test.h"

namespace pa {

// The types are template arguments, resolved at compile time, so each one named here has to be
// declared by an include above. One entry serves a type however many objects carry it.
void registerSnapshotTypes(Engine& engine) {
  // Held by reference, so that the entries land in the engine's own registry and outlive this
  // call.
  SnapshotTypes& t = engine.snapshotTypes();
  t.copied<AdsManagerMoj>();
  t.copied<Area>();
  t.copied<AskLocalShield>();
  t.copied<AskVisitShield>();
  t.copied<Ball>();
  t.copied<CameraMovement>();
  t.copied<Camerawork>();
  t.copied<CoreGame>();
  t.copied<GlobalControl>();
  t.copied<Goal>();
  t.copied<GoalHUD>();
  t.copied<GoalKeeper>();
  t.copied<GoalKeeperJumper>();
  // A match has two of these, one announcer for each goal banner, and this single entry covers
  // both.
  t.copied<Gol>();
  t.copied<HomeButtonHUD>();
  t.copied<InsetWhileShown>();
  t.copied<JoystickDisabler>();
  t.copied<KickOffSides>();
  t.copied<LevelHorizon>();
  t.copied<MaterialSound>();
  t.copied<MeshScroll>();
  t.copied<MyCamera>();
  t.copied<NetRipple>();
  t.copied<Nitroactive>();
  t.copied<OBRACAJILKE>();
  t.copied<OBRACAJILKE1>();
  t.copied<OnClickDown>();
  t.copied<OnClickUp>();
  t.copied<OnlineMatchHUD>();
  t.copied<Pass>();
  t.copied<PauseResumeHUD>();
  t.copied<PauseSign>();
  t.copied<PlatformsWithoutDPad>();
  t.copied<PlayMatchHUD>();
  t.copied<PlayMatchHUD1>();
  t.copied<Player>();
  t.copied<Progress>();
  // The two possession bars are separate classes, the first for the home side and the second for
  // the visitors. The match screen handles both through PossessionBar, but the entries name the
  // concrete classes.
  t.copied<ProgressBarBehaviour>();
  t.copied<ProgressBarBehaviour1>();
  t.copied<QuitPrompt>();
  t.copied<Referee>();
  t.copied<ReplayWatchButtons>();
  t.fixed<ReplaySeekBar>();  // the watcher's pointer on the bar: no part of the match
  t.copied<RotateSelector>();
  t.copied<RotateSelector1>();
  t.copied<ScoreHUD>();
  t.copied<ScorerTimeHUD>();
  t.copied<ScreenCapturing>();
  t.copied<Scroll>();
  t.copied<Shadow>();
  t.copied<Shoot>();
  t.copied<SkidMarkFade>();
  t.copied<Slizg>();
  t.copied<SpringCollider>();
  t.copied<Team>();
  t.copied<TeamShield>();
  // Put on the canvas in online matches only, yet entered unconditionally, because the registry is
  // filled per engine and not per match.
  t.copied<TouchAsButtons>();
  // Its widget list depends on the kind of match: stick, shoot and pass for both sides make 6
  // entries, but online side 2's are left out and 3 remain.
  t.copied<TouchControls>();
  t.copied<globalnyzmieniacz>();
  t.copied<kikof>();
  t.copied<przesuwacz>();
  t.copied<test>();
  t.copied<Animacjamenu>();
  t.copied<Animacjamenu1>();
  t.copied<FriendlyMatch>();
  t.copied<FriendlyMatch1>();
  t.copied<LevelOfDifficulty>();
  t.copied<Menu2>();
  t.copied<MenuEnd>();
  t.copied<MenuStart>();
  // Not a repeat of the entry above: MenuStart and Menustart differ only in the case of one letter
  // and are two types.
  t.copied<Menustart>();
  t.copied<OnlineButton>();
  t.fixed<OnlineMenu>();  // the ONLINE screen holds its link and beacon; no match runs beside it
  t.copied<OptionsButton>();
  t.copied<OptionsMenu>();
  t.copied<ReplaysButton>();
  t.copied<ReplaysMenu>();
  t.copied<SelectTeamControls>();
  t.copied<film>();
  // The engine's picture components, as a match changes them (a HUD's text, a shown sprite).
  t.copied<Skeleton>();
  t.copied<BlobShadow>();
  t.copied<Camera>();
  t.copied<Light>();
  t.copied<MeshRenderer>();
  t.copied<SpriteRenderer>();
  t.copied<Button>();
  t.copied<Canvas>();
  t.copied<Image>();
  t.copied<OnScreenJoystick>();
  // The possession bars' fills are such rects, handed to the bars as m_FillRect and built 292 by
  // 22: the 300 by 30 frame less an inset of 4 on each edge.
  t.copied<RectTransform>();
  t.copied<Text>();
}

}  // namespace pa
