#pragma once
// How the cleaners remove what the user selected: into the Trash (reversible) or outright.

enum class DeletionMode { moveToTrash, permanentDelete };
