# The floors of game/, bottom up, and the roads between scenes. A floor may include its own headers
# and those of the floors it names, which must stand below it; anything else is a road, allowed here
# by name, so that a new one is a visible decision.
#
#   name = the paths it holds (a folder, or a file's stem) : the floors it may use ("*": all below)
set(game_floors
  # The host bridge talks only to the engine's JNI layer; everything above may call the host.
  "host = host/HostCalls host/HostMethods host/TQUmeng :"
  # The ground floor every scene stands on: the scene kit, atlases, page views (analytics, hence the
  # host), the toolkit, the scroll view, the self check, the roads' fades, the state between visits.
  "toolkit = app/toolkit : host"
  # The more-apps feed and board, and the user-centre bridge: it lives in host/ with the other host
  # classes, but reads the store and digests like a service, and asks the ground floor whether the
  # game has started.
  "services = services host/TQUserSingleton : host toolkit"
  "scenes = scenes : host toolkit services"
  "base = counters/base : host toolkit services"
  "checkout = counters/checkout : host toolkit services base"
  # One folder a counter: each may use the base and the checkout (its pay button), never another.
  "vegetables_fruit = counters/vegetables_fruit : host toolkit services base checkout"
  "seafood = counters/seafood : host toolkit services base checkout"
  "desserts = counters/desserts : host toolkit services base checkout"
  "toys_clothes = counters/toys_clothes : host toolkit services base checkout"
  "quiz = quiz : host toolkit services"
  # The top: the application, the scene table and the entry points know every scene.
  "app = app : *")

# from -> to: an include that climbs or crosses sideways on purpose. The ends are paths as above.
set(game_roads
  # The department chooser opens the six counters and, on the host's request, the quiz.
  "scenes/NewChooseLayer.cpp -> counters/vegetables_fruit/Vegetables_Fruit_Layer.h"
  "scenes/NewChooseLayer.cpp -> counters/seafood/TQSeaFoodLayer.h"
  "scenes/NewChooseLayer.cpp -> counters/desserts/BuyDessertsLayer.h"
  "scenes/NewChooseLayer.cpp -> counters/toys_clothes/BuyToysLayer.h"
  "scenes/NewChooseLayer.cpp -> counters/toys_clothes/BuyClothesLayer.h"
  "scenes/NewChooseLayer.cpp -> quiz/Fruits_TestLayer.h"
  # The main menu's quiz button; the level loader into the vegetable or fruit counter.
  "scenes/TQMainLayer.cpp -> quiz/Fruits_TestLayer.h"
  "scenes/TQLoadLevelLayer.cpp -> counters/vegetables_fruit/Vegetables_Fruit_Layer.h"
  # Back to the chooser: from every counter (the base's back button, the checkout at its end).
  "counters -> scenes/NewChooseLayer.h"
  # The base's pay button leads to the checkout.
  "counters/base/GameBaseLayer.cpp -> counters/checkout/CheckoutPageLayer.h"
  # The quiz's ways out: the main menu (mode 1) or the chooser (mode 2).
  "quiz/Fruits_TestLayer.cpp -> scenes/TQMainLayer.h"
  "quiz/Fruits_TestLayer.cpp -> scenes/NewChooseLayer.h"
  # The host's open-level request goes through the level loader.
  "host/TQUserSingleton.cpp -> scenes/TQLoadLevelLayer.h")
