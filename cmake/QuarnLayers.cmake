# The game's layers from the bottom up, each with the folders it is made of. Read by the build
# (cmake/QuarnGame.cmake: one static library per layer, linking only the layers below it) and
# by the layer check (cmake/CheckLayers.cmake), so the two never disagree. A file belongs to the
# layer of the longest folder that holds it.
set(QUARN_LAYERS engine foundation shell run screens app content)
set(QUARN_LAYER_engine engine)
set(QUARN_LAYER_foundation
  framework/values framework/text framework/events framework/singletons framework/attributes
  framework/tables framework/save framework/vocab)
set(QUARN_LAYER_shell
  framework/keeper framework/clock framework/panels framework/dialogs framework/buybuttons
  framework/items framework/widgets framework/debug framework/playstate framework/online
  framework/ads framework/analytics framework/audio framework/config framework/loading
  framework/notifier)
set(QUARN_LAYER_run creatures enemy_skills run scrolls)
set(QUARN_LAYER_screens run_ui lobby economy)
set(QUARN_LAYER_app app)
set(QUARN_LAYER_content content)
# The files the layer check reads, in every folder it covers.
set(QUARN_LAYER_SOURCE_GLOBS *.h *.hh *.hpp *.hxx *.inl *.ipp *.tpp *.c *.cc *.cpp *.cxx)
