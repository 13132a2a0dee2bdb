# Export and delivery: the fitted canvas and its BMP and JPEG files, the FTP upload, the push
# page window and the installation settings.

# The installation settings stand alone so that the administrator tool can set them without
# the wizard's windows.
add_library(trovik_settings STATIC InstallationSettings.h InstallationSettings.cpp)
target_include_directories(trovik_settings PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(trovik_settings PUBLIC trovik_platform Qt6::Core
  PRIVATE Qt6Keychain::Qt6Keychain)

target_sources(trovik_main PRIVATE
  FitToScreen.h FitToScreen.cpp CanvasRender.h CanvasRender.cpp
  PictureDecoder.h PictureDecoder.cpp JpegCanvas.h JpegCanvas.cpp ExportFiles.h ExportFiles.cpp
  IdFTP.h IdFTP.cpp PushPageAddress.h PushPageAddress.cpp UShareWireIE.h UShareWireIE.cpp)
# Send it!, without a window.
target_sources(trovik_main PRIVATE SendFlow.h SendFlow.cpp)
target_link_libraries(trovik_main PUBLIC trovik_settings trovik_browser
  Qt6::WebEngineWidgets CURL::libcurl JPEG::JPEG)
