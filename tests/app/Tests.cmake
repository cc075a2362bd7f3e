# The app's unit tests, plus end-to-end runs of the real executable on the
# synthetic data folder, which need both built first.
# The runs against the test server: the client dials the game port, so each
# runs as its own ctest test on a loopback of its own (or under the port's
# lock), and discovery leaves them out. The menus' runs first, then those
# into the demo world.
set(menu_runs
    MenuEndToEnd.TheIntroThenTheMainMenu
    MenuEndToEnd.NoServerRunningIsToldInAMessageBox
    MenuEndToEnd.AConnectionLostOnTheMenusIsToldAndTheMainMenuStays
    MenuEndToEnd.AnAccountIsCreatedWithTheMailedCode
    MenuEndToEnd.ALoginShowsTheCharacterSelectWithTheAccountsCharacter
    MenuEndToEnd.ALoginWithTheWrongPasswordIsRefused
    MenuEndToEnd.ACharacterIsCreatedShownAndDeleted
    MenuEndToEnd.TheMainMenuInARealWindow
)
set(world_runs WorldEndToEnd.AFirstEntryDownloadsTheWorldAndTheNextDownloadsNothing
               ChatEndToEnd.ALineSaidAloudIsAnsweredInTheChatPanel
               MenuInProcess.NoServerListeningIsToldThatNoConnectionWasMade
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
               BookEndToEnd.ThePlayerMenusBookEntryOpensThePlayersBookWithItsLines
               PartyEndToEnd.TheScriptedPlayerAcceptsAnInvitationAndBothPanelsShowWhoIsThere
               CraftEndToEnd.AManaPotionIsCraftedFromTwoBreadsAndAHealingPotion
               TradeEndToEnd.ASwordIsTradedForTheScriptedPlayersGold
               QuestEndToEnd.TheRingIsFetchedFromTheWoodBeforeTheQuestEnds
               BoardEndToEnd.APostIsReadAndANewOneSent
               BoardEndToEnd.AFriendAddedInTheListWindowIsInTheFileAfterLogout
               BankEndToEnd.GoldIsPaidInAndTakenOutAtTheBanker
               LockerEndToEnd.ASpearIsTakenFromTheChestAndABreadPutInTheLockerAndTakenBack
               GuildEndToEnd.TheGuildMasterLooksUpTheWayfarersAndListsTheirMembers
               SessionEndToEnd.AWholeSessionInARealWindow
               SkillMasterEndToEnd.TheStoneSkinIsLearnedForGoldAndReachesTheSpellPanel
               MemoEndToEnd.ChatCommandsOpenItemAndNpcPagesWithTheServersSections
               JukeboxEndToEnd.TheThirdSongIsRequestedAndPaidFor
               InstrumentEndToEnd.TheBalladWithTheLuteWornOpensTheNoteGridWhoseCornersPlayTheLowestAndHighestNote
               CaptchaEndToEnd.SayingCaptchaOpensTheWindowAndTheTypedAnswerEarnsTheReward
               DocsEndToEnd.ThePriestsOfferLeadsToTheVowAndTheWedding
               DocsEndToEnd.TheTownMapShowsItsPictureAndTheStatisticsWindowMeasuresThePing
               InnEndToEnd.ANightIsPaidForAtTheInnAndTheLawOfficeOpensAndCloses
               BarberEndToEnd.AHaircutBoughtFromTheBarberShowsOnTheCharacter
               SurroundingsInProcess.TheDoorBesideTheCharacterClosesAtTheVolumeOfOneCell
               SurroundingsInProcess.TheFirstLargeGoldDropAsksAndTheNextGoesOut
               SurroundingsInProcess.AfterALogoutTheMapsSongDoesNotComeBackInTheMenus
               TourTextsEndToEnd.TheTownsFirstScreensShowNoFillerOfAnUnwordedText
               BoxesInProcess.LeavingTheGameAsksOnTheBoxsOwnPicture
               TownShotsEndToEnd.ThePanelButtonsShowOnEntryBeforeAnyHover
               TownShotsEndToEnd.TheCharacterFacesEachWayItWalks
               TownShotsEndToEnd.AFightWithTheDummyShowsTheSwing
               TownShotsEndToEnd.TheInventoryAndThePaperdollShowTheirPictures
               TownShotsEndToEnd.TheMerchantsShopOpens
               TownShotsEndToEnd.APressAnywhereOnTheMerchantFindsHim
               TownShotsEndToEnd.TheMerchantsNameSitsJustOverHisHead
               TownShotsEndToEnd.TheSignUpFormNamesItsFields
               TownShotsEndToEnd.ThePlayerMenuNamesItsEntriesAndLightsTheOnePointedAt
               TownShotsEndToEnd.TheQuestDialogAndTheQuestListNameTheirButtons
               TownShotsEndToEnd.TheBoardAndTheFriendListNameTheirButtons
               TownShotsEndToEnd.ThePanelsNameTheirValuesAndTheExitButtonItsWord
               TownShotsEndToEnd.TheBankNamesItsBalanceAndTheDepositsAmount
               TownShotsEndToEnd.TheLoginBoxAndCharacterCreationNameTheirFields
               TownShotsEndToEnd.TheLetterPadShowsALetterOnEveryKey
               TownShotsEndToEnd.TheWoodsWayBackShowsItsRunesInView
               SpellsInProcess.ARightPressAimsASpellAndAClickOnItsTargetCastsIt
               FightEndToEnd.TheLevelWonIsThereAtTheNextLogin
               WalkingEndToEnd.TheTownsFolkOutOfReachAreNotAskedAfterAndStandAgainOnTheWayBack
               EquipmentEndToEnd.TheWornSwordKeepsItsDamageRangeAndItsLookThroughAStatPointAndAWarp
               TownShotsEndToEnd.TheInstrumentShowsItsKeysAndNamesItsButton
)
morvane_test_folder(app OWN_RUNS ${menu_runs} ${world_runs})
if(TARGET app_tests)
  target_compile_definitions(app_tests PRIVATE MORVANE_EXECUTABLE="$<TARGET_FILE:morvane>"
                             MORVANE_SYNTHETIC_DATA="${CMAKE_BINARY_DIR}/synthetic-data")
  add_dependencies(app_tests morvane synthetic_data)
  add_dependencies(app_tests morvane-test-server)
  target_link_libraries(app_tests PRIVATE morvane_test_server_parts)
  target_compile_definitions(app_tests PRIVATE MORVANE_TEST_SERVER_PROGRAM="$<TARGET_FILE:morvane-test-server>")
  # The whole session's run moves the X display's pointer through this.
  target_compile_definitions(app_tests PRIVATE MORVANE_X_SESSION="${CMAKE_SOURCE_DIR}/tests/support/x-session")
  # The menus' runs.
  foreach(run IN LISTS menu_runs)
    morvane_game_port_test(app.${run} 90 app $<TARGET_FILE:app_tests> --gtest_filter=${run})
  endforeach()
  # The in-process game loads the program's own fonts as the entry does.
  target_link_libraries(app_tests PRIVATE morvane_resources)
  # The world's runs check the colours the synthetic art draws with.
  target_link_libraries(app_tests PRIVATE morvane_art)
  # The town's shots, for a person to look at.
  target_compile_definitions(app_tests PRIVATE MORVANE_ART_SHOTS="${CMAKE_BINARY_DIR}/art-shots")
  # Into the demo world, the same way.
  foreach(run IN LISTS world_runs)
    morvane_game_port_test(app.${run} 150 app $<TARGET_FILE:app_tests> --gtest_filter=${run})
  endforeach()
  # The longest runs start first, beside the unit tests, so that none is
  # left running alone at the end.
  set_tests_properties(app.SessionEndToEnd.AWholeSessionInARealWindow PROPERTIES COST 3000)
  set_tests_properties(app.WalkingEndToEnd.WalkingIntoTheDoorOpensItAndOntoTheWarpCellWarpsToTheWood PROPERTIES COST 2000)
endif()
