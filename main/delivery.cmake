# Export and delivery: the fitted canvas and its BMP and JPEG files, the FTP upload and the
# push page window.

target_sources(trovik_main PRIVATE
  FitToScreen.h FitToScreen.cpp CanvasRender.h CanvasRender.cpp
  PictureDecoder.h PictureDecoder.cpp JpegCanvas.h JpegCanvas.cpp ExportFiles.h ExportFiles.cpp
  IdFTP.h IdFTP.cpp PushPageAddress.h PushPageAddress.cpp UShareWireIE.h UShareWireIE.cpp)
# Send it!, without a window.
target_sources(trovik_main PRIVATE SendFlow.h SendFlow.cpp)
target_link_libraries(trovik_main PUBLIC trovik_settings trovik_browser
  Qt6::WebEngineWidgets CURL::libcurl JPEG::JPEG)
