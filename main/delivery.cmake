# Export and delivery: the fitted canvas and its BMP and JPEG files, the FTP upload, the push
# page window and the installation settings.

# The installation settings stand alone so that the administrator tool can set them without
# the wizard's windows.
add_library(trovik_settings STATIC InstallationSettings.h InstallationSettings.cpp)
target_include_directories(trovik_settings PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(trovik_settings PUBLIC trovik_platform Qt6::Core
  PRIVATE Qt6Keychain::Qt6Keychain)

target_sources(trovik_main PRIVATE
  IdFTP.h IdFTP.cpp PushPageAddress.h PushPageAddress.cpp UShareWireIE.h UShareWireIE.cpp)
target_link_libraries(trovik_main PUBLIC trovik_settings trovik_browser trovik_picture
  Qt6::WebEngineWidgets CURL::libcurl)
