# The app's unit tests, plus end-to-end runs of the real executable on the
# synthetic data folder, which need both built first.
morvane_test_folder(app)
if(TARGET app_tests)
  target_compile_definitions(app_tests PRIVATE MORVANE_EXECUTABLE="$<TARGET_FILE:morvane>"
                             MORVANE_SYNTHETIC_DATA="${CMAKE_BINARY_DIR}/synthetic-data")
  add_dependencies(app_tests morvane synthetic_data)
  # The menus' runs against the test server: the client dials the game port,
  # so each runs as its own ctest test under the port's lock, and the copies
  # found by discovery skip themselves.
  add_dependencies(app_tests morvane-test-server)
  target_link_libraries(app_tests PRIVATE morvane_test_server_parts)
  target_compile_definitions(app_tests PRIVATE MORVANE_TEST_SERVER_PROGRAM="$<TARGET_FILE:morvane-test-server>")
  foreach(run TheIntroThenTheMainMenu NoServerRunningIsToldInAMessageBox
              AConnectionLostOnTheMenusIsToldAndTheMainMenuStays AnAccountIsCreatedWithTheMailedCode
              ALoginShowsTheCharacterSelectWithTheAccountsCharacter ALoginWithTheWrongPasswordIsRefused
              ACharacterIsCreatedShownAndDeleted TheMainMenuInARealWindow)
    add_test(NAME app.MenuEndToEnd.${run} COMMAND app_tests --gtest_filter=MenuEndToEnd.${run})
    set_tests_properties(app.MenuEndToEnd.${run} PROPERTIES
      ENVIRONMENT MORVANE_GAME_PORT_TESTS=1
      RESOURCE_LOCK morvane_game_port
      LABELS app
      TIMEOUT 90)
  endforeach()
  # The in-process game loads the program's own fonts as the entry does.
  target_link_libraries(app_tests PRIVATE morvane_resources)
  # The world's runs check the ground colours the synthetic art gives.
  target_sources(app_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/datagen/ArtWriter.cpp)
  # Into the demo world, under the same lock.
  set(world_runs WorldEndToEnd.AFirstEntryDownloadsTheWorldAndTheNextDownloadsNothing
                 ChatEndToEnd.ALineSaidAloudIsAnsweredInTheChatPanel
                 ChatInProcess.ARightPressOnASenderWhispersToItAndTheIconTellsTheTime
                 WorldEndToEnd.TheServerWarpsTheCharacterToTheWood
                 LivingWorldEndToEnd.TheTownsPeopleNpcsAndItemsStandOnTheirCellsAndAPlayerWalksOn
                 FightEndToEnd.BlowsOnTheDummyShowTheirDamageAndTheKillBringsALevel
                 FightEndToEnd.AFireBoltFromTheSpellPanelStrikesTheDummyAndASkillPointTrainsIt
                 WalkingEndToEnd.ArrowKeysWalkTheCharacterAndTheViewFollows
                 WalkingEndToEnd.WalkingIntoTheDoorOpensItAndOntoTheWarpCellWarpsToTheWood
                 PlayingEndToEnd.TheWorldIsShownAndAKeyWalksAStep
                 SettingsEndToEnd.ClicksInTheSettingsPanelAreKeptInSetupIni
                 SettingsInProcess.TheNewsThenAHelpPageFromTheSettingsAndItsLink
                 SettingsInProcess.ScrollLockWritesTheFrameIntoTheScreenFolder
                 PlayingEndToEnd.AClickOnTheMapWalksThereAndTheViewFollows
                 PlayingEndToEnd.AClickBeyondAWallWalksRoundIt
                 PlayingEndToEnd.AClickOnBreadBesideTheCharacterPicksItUp
                 PlayingEndToEnd.ARightPressOnAPlayerOpensItsMenuAndAnEntrySendsItsRequest
                 PlayingEndToEnd.TheLeaveGameBoxClosesOnItsRightButtonAndLogsOutOnItsLeft
                 InventoryEndToEnd.ADraggedStackMovesToAnotherCellAndTheLayoutKeepsIt
                 InventoryEndToEnd.AStackDroppedOnTheMapIsPickedUpAgain
                 InventoryEndToEnd.APotionFromTheInventoryRaisesTheHealthBar
                 InventoryEndToEnd.HoveringAStackShowsItsTooltipAndItsWeight
                 MapsEndToEnd.HoveringASpellShowsItsTooltip
                 MapsEndToEnd.TheMinimapButtonShowsTheFullMapThenTheRadar
                 OverlaysEndToEnd.TheGuardsBossBarAndTheNpcsSpeechBalloonsShowOverTheTown
                 EquipmentEndToEnd.ASwordDraggedOntoThePaperdollIsWornAndARightClickTakesItOff
                 EquipmentEndToEnd.APotionOnTheHotkeyBarIsUsedByF1AndTheHealthBarRises
                 ShopEndToEnd.APotionIsBoughtAndOneSoldBackAndTheWindowDragged
                 QuestEndToEnd.TheQuestGiversRingIsTakenListedAndFinished
                 BoardEndToEnd.APostIsReadAndANewOneSent
                 BoardEndToEnd.AFriendAddedInTheListWindowIsInTheFileAfterLogout)
  foreach(run IN LISTS world_runs)
    add_test(NAME app.${run} COMMAND app_tests --gtest_filter=${run})
    set_tests_properties(app.${run} PROPERTIES
      ENVIRONMENT MORVANE_GAME_PORT_TESTS=1
      RESOURCE_LOCK morvane_game_port
      LABELS app
      TIMEOUT 150)
  endforeach()
endif()
