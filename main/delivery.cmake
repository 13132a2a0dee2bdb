# Export and delivery: the fitted canvas and its BMP and JPEG files, the FTP upload and the
# push page window.

target_sources(trovik_main PRIVATE
  IdFTP.h IdFTP.cpp PushPageAddress.h PushPageAddress.cpp UShareWireIE.h UShareWireIE.cpp
  WebEngineStart.h WebEngineStart.cpp)
# Send it!, without a window, and the hand-off on the local network.
target_sources(trovik_main PRIVATE SendFlow.h SendFlow.cpp
  HandOffAddress.h HandOffAddress.cpp HandOffUrl.h HandOffUrl.cpp HandOffServer.h HandOffServer.cpp
  HandOffQrCode.h HandOffQrCode.cpp HandOffPage.h HandOffPage.cpp)
pkg_check_modules(MHD REQUIRED IMPORTED_TARGET libmicrohttpd)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
target_link_libraries(trovik_main PRIVATE PkgConfig::MHD PkgConfig::QRENCODE)
target_link_libraries(trovik_main PUBLIC trovik_settings trovik_browser trovik_picture
  Qt6::WebEngineWidgets CURL::libcurl)
