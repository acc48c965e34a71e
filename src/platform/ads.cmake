# The simulated advertising network.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/backends/simulated_ads.cpp)
