# The text area, the text field and the bridge they use.
add_qt_test(textbridge_test SOURCES textbridge_test.cpp texttesting.h LIBRARIES velmora_widgets)
add_qt_test(textarea_test SOURCES textarea_test.cpp texttesting.h LIBRARIES velmora_widgets)
add_qt_test(textfield_test SOURCES textfield_test.cpp texttesting.h LIBRARIES velmora_widgets)

# X11's primary selection, middle-click paste and its keyboard bindings need a real X server.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
    add_test(NAME textarea_test_x11
        COMMAND ${XVFB_RUN} -a $<TARGET_FILE:textarea_test>
            selectionOffersUnicode middleClickPastesSelection)
    add_test(NAME textfield_test_x11
        COMMAND ${XVFB_RUN} -a $<TARGET_FILE:textfield_test>
            selectionOffersUnicode middleClickPastesSelection deleteToEndOfLineCopiesUnicode)
    set_tests_properties(textarea_test_x11 textfield_test_x11 PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 60 SKIP_REGULAR_EXPRESSION "SKIP   :"
        RESOURCE_LOCK xserver)
endif()
