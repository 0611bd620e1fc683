# Built assets: scenes and templates copied, art rendered, sounds synthesised, into the build tree.
