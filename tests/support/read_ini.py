"""Prints every value of an INI file as section/key=value, one a line, in
file order: an independent reading of the profile the layer writes.
Section names come back with the %20 of spaces decoded."""
import configparser
import sys

parser = configparser.ConfigParser(interpolation=None)
parser.optionxform = str
parser.read(sys.argv[1], encoding="latin-1")
for section in parser.sections():
    for key in parser[section]:
        print(section.replace("%20", " ") + "/" + key + "=" + parser[section][key])
