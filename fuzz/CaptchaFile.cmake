# The picture file's reader lives with the captcha window, whose library and
# the game's others need each other; the linker goes round them until every
# name is found.
target_link_libraries(fuzz_CaptchaFile PRIVATE
                      "$<LINK_GROUP:RESCAN,runtime,data,net,audio,world,input,interface,windows,dispatch,app>")
