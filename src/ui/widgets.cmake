# The text area, the text field and the bridge between a Text and what Qt's controls hold.
add_library(velmora_widgets STATIC
    ${CMAKE_CURRENT_LIST_DIR}/textbridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textarea.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textfield.cpp
)
target_include_directories(velmora_widgets PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(velmora_widgets PUBLIC velmora_core Qt6::Widgets)
